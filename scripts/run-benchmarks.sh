#!/usr/bin/env bash
# Runs every benchmark of a release build, then prints the report table (each figure, its goal and
# the ratio to a peer measured in the same run).
set -euo pipefail
shopt -s nullglob
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for b in "$1"/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 --benchmark_out="$out/$(basename "$b").json" --benchmark_out_format=json
done
python3 "$(dirname "$0")/bench-report.py" "$out"/*.json
