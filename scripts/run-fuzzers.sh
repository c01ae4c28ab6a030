#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time on its corpus (fuzz/corpus/<name>).
set -euo pipefail
build_dir=$1
seconds=${2:-20}
root="$(cd "$(dirname "$0")/.." && pwd)"
shopt -s nullglob
targets=("$build_dir"/fuzz/fuzz_*)
failed=0
passed=0
broken=0
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name=$(basename "$t"); name=${name#fuzz_}
  corpus="$root/fuzz/corpus/$name"
  work=$(mktemp -d)
  seeds=()
  [ -d "$corpus" ] && seeds=("$corpus")
  echo "fuzz: $name for ${seconds}s"
  if ! "$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
        -artifact_prefix="$work/" "$work" "${seeds[@]}" >"$work/log" 2>&1; then
    echo "fuzz: $name FAILED"; tail -n 40 "$work/log"; failed=1; broken=$((broken + 1))
  else
    passed=$((passed + 1))
    # libFuzzer's closing line: "Done <runs> runs in <seconds> second(s)".
    grep -h '^Done [0-9]* runs' "$work/log" | sed "s/^/fuzz: $name: /" || true
  fi
  rm -rf "$work"
done
# The closing line, in the plain form that test reports are read by.
echo "fuzz: $passed passed, $broken failed"
exit $failed
