#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the suite offscreen, the
# real-window checks under Xvfb.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/setup.sh"
BUILD="$ROOT/build-test"
JOBS="$(nproc)"

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$BUILD" -j "$JOBS"
export QT_QPA_PLATFORM=offscreen
(cd "$BUILD" && ctest --output-on-failure -j "$JOBS" -LE xvfb)
(cd "$BUILD" && xvfb-run -a -s "-screen 0 1280x800x24" ctest --output-on-failure -L xvfb)
