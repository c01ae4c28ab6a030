#!/usr/bin/env bash
# Runs every benchmark of a release build.
set -euo pipefail
shopt -s nullglob
for b in "$1"/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
