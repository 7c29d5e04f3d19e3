#!/usr/bin/env bash
# The reliability probes by hand, with the figures they measure.
#
#   tests/reliability/run.sh [--long] [BUILD_DIR]
#
# Without --long: the same runs as ctest (30 writer kills, 20 init kills, the
# bad files). With --long: 100 writer kills, 100 init kills, the bad files
# and the dialect fuzz driver for ten minutes (LD_FUZZ_SECONDS=600), whose
# failing inputs go to BUILD_DIR/test-output/fuzz-repro.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
long=0
if [ "${1:-}" = "--long" ]; then long=1; shift; fi
build="$(cd "${1:-$here/../../build}" && pwd)"
cmake --build "$build" -j2 --target loandebtor-admin ld_crash_writer >/dev/null || exit 1

if [ "$long" = 1 ]; then
  export LD_CRASH_KILLS=${LD_CRASH_KILLS:-100} LD_INIT_KILLS=${LD_INIT_KILLS:-100}
fi
status=0
run() {
  local started=$SECONDS
  bash "$here/$1" "$build" || status=1
  echo "  ($1: $((SECONDS - started)) s)"
}
run test_crash_loop.sh
run test_init_kill.sh
run test_bad_files.sh

if [ "$long" = 1 ]; then
  fuzz="$build/tests/test_dialect_fuzz"
  if cmake --build "$build" -j2 --target test_dialect_fuzz >/dev/null 2>&1 && [ -x "$fuzz" ]; then
    repro="$build/test-output/fuzz-repro"
    mkdir -p "$repro"
    started=$SECONDS
    seconds=${LD_FUZZ_SECONDS:-600}
    # Qt Test ends a test function after five minutes unless told otherwise.
    LD_FUZZ_SECONDS=$seconds LD_FUZZ_REPRO_DIR="$repro" QTEST_FUNCTION_TIMEOUT=$(((seconds + 300) * 1000)) \
      QT_QPA_PLATFORM=offscreen "$fuzz" || status=1
    # pending.sql is the input being tried; it stays only when the process died on it.
    echo "  (dialect fuzz: $((SECONDS - started)) s, saved inputs in $repro: $(ls "$repro" | grep -c -E '^(failure|slow)-' || true))"
  else
    echo "dialect fuzz: skipped, this build has no test_dialect_fuzz"
  fi
fi
exit $status
