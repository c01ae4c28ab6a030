#!/usr/bin/env bash
# check-targets.sh <source dir>: what `make unit` and `make test` would run, in order (make -n), holds
# the steps they promise: unit runs the unit-labelled tests only, and test runs the tests before the
# fuzzers, so a failing test is the first thing a run shows.
set -euo pipefail
cd "$1"
unset MAKEFLAGS MFLAGS MAKELEVEL  # a make that runs ctest passes its own flags down
fail() { echo "check-targets: $*" >&2; exit 1; }

unit=$(make -n --no-print-directory unit)
grep -qx 'ctest --preset dev -L unit' <<<"$unit" || fail "make unit does not run ctest -L unit: $unit"
grep -q 'run-fuzzers' <<<"$unit" && fail "make unit runs the fuzzers"

steps=$(make -n --no-print-directory test | grep -nE '^(ctest --preset (dev|tsan)|bash scripts/run-fuzzers\.sh)' || true)
line() { grep -E "$1" <<<"$steps" | head -1 | cut -d: -f1; }
dev=$(line 'ctest --preset dev$') tsan=$(line 'ctest --preset tsan') fuzz=$(line 'run-fuzzers')
[ -n "$dev" ] && [ -n "$tsan" ] && [ -n "$fuzz" ] || fail "make test misses a step: $steps"
[ "$dev" -lt "$tsan" ] && [ "$tsan" -lt "$fuzz" ] || fail "make test runs them out of order: $steps"
echo "make unit and make test run their steps in order"
