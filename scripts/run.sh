#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program on the demo bank.
# The bank law.dll lives in ./run (the working directory); it is built from the
# versioned demo sources only when missing, never overwritten.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/setup.sh"
cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLAW_TESTS=OFF
cmake --build "$ROOT/build" --target lawexam lawbank
mkdir -p "$ROOT/run"
if [ ! -e "$ROOT/run/law.dll" ]; then
  "$ROOT/build/bin/lawbank" demo "$ROOT/run/law.dll"
fi
cd "$ROOT/run"
exec "$ROOT/build/bin/lawexam"
