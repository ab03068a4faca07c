#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   tools/fuzz.sh [seconds-per-target]     (default 60)
# Crashes are written to fuzz/artifacts/; each one found becomes a regression case.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SECONDS_EACH="${1:-60}"
BUILD="${LAW_FUZZ_BUILD:-$ROOT/build-fuzz}"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLAW_FUZZ=ON -DLAW_TESTS=OFF >/dev/null
TARGETS=(fuzz_extract fuzz_slot fuzz_ini fuzz_numbers fuzz_papertext fuzz_office)
cmake --build "$BUILD" --target "${TARGETS[@]}"
mkdir -p "$ROOT/fuzz/artifacts"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
status=0
for t in "${TARGETS[@]}"; do
  # Work on a copy so a short CI run never rewrites the committed seeds.
  mkdir -p "$WORK/$t"
  cp "$ROOT/fuzz/corpus/$t/"* "$WORK/$t/" 2>/dev/null || true
  echo "fuzz: $t for ${SECONDS_EACH}s"
  if ! ASAN_OPTIONS=detect_leaks=0 "$BUILD/fuzz-bin/$t" -max_total_time="$SECONDS_EACH" -max_len=65536 \
      -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$ROOT/fuzz/artifacts/$t-" -print_final_stats=1 \
      "$WORK/$t" 2>"$WORK/$t.log"; then
    tail -40 "$WORK/$t.log"
    status=1
  else
    grep -E 'stat::number_of_executed_units|Done [0-9]+ runs' "$WORK/$t.log" | tail -2 || true
  fi
done
exit $status
