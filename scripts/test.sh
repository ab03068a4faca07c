#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test:
#   1. the suite offscreen, and the real-window checks under Xvfb;
#   2. the suite again built with AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. a short run of every fuzz target;
#   4. the Debian package: built, installed, started under Xvfb, removed.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/setup.sh"
JOBS="$(nproc)"
export QT_QPA_PLATFORM=offscreen

run_suite() {
  local build="$1"
  (cd "$build" && ctest --output-on-failure -j "$JOBS" -LE xvfb)
  (cd "$build" && xvfb-run -a -s "-screen 0 1280x800x24" ctest --output-on-failure -L xvfb)
}

# LeakSanitizer's stop-the-world tracer can itself crash at exit ("Tracer caught
# signal 11": it read the memory of something that went away under it) after every
# test passed. Such a crash is not a leak and not a test failure: when it is the only
# reason a test failed, that test runs once more and must then pass. A real leak
# report, a sanitizer error or a failing check still fails the stage. (The one cause
# seen here is removed by intercept_tls_get_addr=0 below; this stays as a net.)
ctest_only_tracer_crashes() {
  local build="$1" log="$1/Testing/Temporary/LastTest.log" failed="$1/Testing/Temporary/LastTestsFailed.log"
  [ -f "$log" ] && [ -f "$failed" ] || return 1
  local nfailed ncrash
  nfailed=$(grep -c . "$failed")
  ncrash=$(grep -c "Tracer caught signal" "$log" || true)
  [ "$nfailed" -gt 0 ] && [ "$ncrash" -eq "$nfailed" ] &&
    ! grep -qE "ERROR: (LeakSanitizer: detected|AddressSanitizer)|runtime error:|^FAIL!" "$log"
}

run_sanitized_suite() {
  local build="$1"
  for label in "-LE xvfb" "-L xvfb"; do
    local wrap=""
    [ "$label" = "-L xvfb" ] && wrap='xvfb-run -a -s "-screen 0 1280x800x24"'
    if ! (cd "$build" && eval "$wrap ctest --output-on-failure -j $JOBS $label"); then
      if ctest_only_tracer_crashes "$build"; then
        echo "sanitizers: leak tracer crashed at exit (no leak found); running those tests again"
        (cd "$build" && eval "$wrap ctest --output-on-failure --rerun-failed $label")
      else
        return 1
      fi
    fi
  done
}

echo "== build and test"
BUILD="$ROOT/build-test"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$BUILD" -j "$JOBS"
run_suite "$BUILD"

echo "== sanitizers"
ASAN_BUILD="$ROOT/build-asan"
cmake -S "$ROOT" -B "$ASAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLAW_SANITIZE=ON
cmake --build "$ASAN_BUILD" -j "$JOBS"
# intercept_tls_get_addr=0: the sanitizer's record of a thread's dynamic TLS can keep
# the range of a module that was unloaded at exit (Qt's plugins), and the leak
# check then reads a bogus address ("DTLS … at 0x…cb7", "Tracer caught signal 11"),
# a few times in a hundred runs under load. Dynamic TLS blocks are heap blocks that
# glibc reaches from the thread's own TLS, so the check still sees what they point at
# (the suite reports no leak with it; a leak is still reported).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
run_sanitized_suite "$ASAN_BUILD"
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

echo "== fuzzing (short run)"
bash "$ROOT/tools/fuzz.sh" "${LAW_FUZZ_SECONDS:-20}"

echo "== package"
bash "$ROOT/scripts/check-package.sh"
