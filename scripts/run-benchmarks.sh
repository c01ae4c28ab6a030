#!/usr/bin/env bash
# Runs every benchmark of a release build, then prints the report table (each figure, its goal and
# the ratio to a peer measured in the same run). BENCH_REPETITIONS (default 3): runs of each benchmark
# that does not set its own; the report takes their median. A benchmark binary that fails is named and
# the others still run; its rows read "not measured".
set -euo pipefail
shopt -s nullglob
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
repetitions=${BENCH_REPETITIONS:-3}
for b in "$1"/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 --benchmark_repetitions="$repetitions" \
    --benchmark_out="$out/$(basename "$b").json" --benchmark_out_format=json ||
    echo "== $(basename "$b") failed (exit $?)"
done
python3 "$(dirname "$0")/bench-report.py" "$out"/*.json
