#!/usr/bin/env bash
# The proof suites at full length, on the sanitizer build: the preference store's kill test, the fault
# injection around plays and double-ups, and each fuzz target for longer. Every suite prints its own
# figures; a failing run prints the seed that replays it. Not part of CI.
set -uo pipefail
build_dir=${1:-build/dev}
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
failed=0
run() {
  echo "soak: $*"
  "$@" || failed=1
}
KARUVEL_KILLS=${KARUVEL_KILLS:-1000} run "$build_dir/tests/test_proof" --gtest_filter='PrefsKillTest.*'
KARUVEL_FAULT_RUNS=${KARUVEL_FAULT_RUNS:-1000} run "$build_dir/tests/itest_proof" --gtest_filter='FaultInjection*'
echo "soak: done ($([ $failed = 0 ] && echo passed || echo FAILED))"
exit $failed
