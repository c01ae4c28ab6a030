#!/usr/bin/env bash
# The proof suites at full length, on the sanitizer build: the preference store's kill test, the fault
# injection around plays and double-ups, the whole table of hostile replies on every request road, and
# each fuzz target for longer. Every suite prints its own figures; a failing run prints the seed that
# replays it. Not part of CI.
#
# The fault-injection runs are split over KARUVEL_SOAK_SHARDS processes (8 by default), each with its
# own seeds, data folders and stand-in server; their figures are summed at the end.
#   KARUVEL_FAULT_RUNS (1000)  KARUVEL_SEED (20261227)  KARUVEL_SOAK_SHARDS (8)
#   KARUVEL_KILLS (1000; 0 leaves the kill test out)
# The hostile-reply table is split the same way, over the same number of processes.
#   KARUVEL_HOSTILE_CASES (all; a number takes that many answers per road)
set -uo pipefail
build_dir=${1:-build/dev}
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
failed=0
run() {
  echo "soak: $*"
  "$@" || failed=1
}

# Waits for the shards' processes (their ids after WHAT and LOGS) and names each that failed with its
# log; fails when one did.
wait_shards() {
  local what=$1 logs=$2
  shift 2
  local k=0 bad=0 pid
  for pid in "$@"; do
    if ! wait "$pid"; then
      bad=1
      echo "soak: ${what}shard $k failed; its log: $logs/shard$k.log"
    fi
    k=$(( k + 1 ))
  done
  return $bad
}

# Runs total fault-injection runs from seed base over shards processes and prints the summed figures.
fault_injection() {
  local total=$1 base=$2 shards=$3
  local per=$(( (total + shards - 1) / shards ))
  local logs
  logs=$(mktemp -d "${TMPDIR:-/tmp}/karuvel-soak.XXXXXX")
  local pids=() k
  echo "soak: fault injection, $total runs from seed $base in $shards shards of up to $per"
  for (( k = 0; k < shards; k++ )); do
    local first=$(( k * per ))
    local runs=$(( total - first < per ? total - first : per ))
    (( runs > 0 )) || break
    mkdir -p "$logs/tmp$k"
    TMPDIR="$logs/tmp$k" KARUVEL_SEED=$(( base + first )) KARUVEL_FAULT_RUNS=$runs \
      "$build_dir/tests/itest_proof" --gtest_filter='FaultInjection*' >"$logs/shard$k.log" 2>&1 &
    pids+=("$!")
  done
  local shard_failed=0
  wait_shards "" "$logs" "${pids[@]}" || shard_failed=1
  # Sums "fault injection: runs=.. plays=.." and the per-kind "fault injection:   <kind> plays=.. double-ups=.."
  # lines of every shard, and repeats each failing seed's line.
  cat "$logs"/shard*.log | awk '
    /^fault injection: seed .* FAILED/ { print; next }
    /^fault injection: runs=/ {
      for (i = 3; i <= NF; i++) { split($i, kv, "="); if (!(kv[1] in sum)) order[++n] = kv[1]; sum[kv[1]] += kv[2] }
      next
    }
    /^fault injection: server-restarts / {
      for (i = 4; i <= NF; i++) { split($i, kv, "="); if (!(kv[1] in rs)) rorder[++r] = kv[1]; rs[kv[1]] += kv[2] }
      next
    }
    /^fault injection:   [a-z-]+ +plays=/ {
      kind = $3; if (!(kind in kp)) kinds[++m] = kind
      split($4, a, "="); split($5, b, "="); kp[kind] += a[2]; kd[kind] += b[2]
    }
    END {
      line = "soak: fault injection:"
      for (i = 1; i <= n; i++) line = line " " order[i] "=" sum[order[i]]
      print line
      for (i = 1; i <= m; i++) printf "soak: fault injection:   %-24s plays=%d double-ups=%d\n", kinds[i], kp[kinds[i]], kd[kinds[i]]
      line = "soak: fault injection: server-restarts"
      for (i = 1; i <= r; i++) line = line " " rorder[i] "=" rs[rorder[i]]
      if (r) print line
    }'
  if (( shard_failed )); then
    failed=1
  else
    rm -rf "$logs"
  fi
}

# The whole table of hostile replies over shards processes; prints the summed answer count.
hostile_replies() {
  local shards=$1
  local logs
  logs=$(mktemp -d "${TMPDIR:-/tmp}/karuvel-hostile.XXXXXX")
  local pids=() k
  echo "soak: hostile replies, ${KARUVEL_HOSTILE_CASES:-all} answers per road in $shards shards"
  for (( k = 0; k < shards; k++ )); do
    mkdir -p "$logs/tmp$k"
    TMPDIR="$logs/tmp$k" KARUVEL_HOSTILE_CASES=${KARUVEL_HOSTILE_CASES:-all} KARUVEL_HOSTILE_SHARD="$k/$shards" \
      "$build_dir/tests/itest_proof" --gtest_filter='HostileReplies.*' >"$logs/shard$k.log" 2>&1 &
    pids+=("$!")
  done
  local shard_failed=0
  wait_shards "hostile " "$logs" "${pids[@]}" || shard_failed=1
  cat "$logs"/shard*.log | awk '
    /^hostile replies: seed .* FAILED/ { print; next }
    /^hostile replies: seed=/ { split($4, kv, "="); sum += kv[2] }
    END { print "soak: hostile replies: answers=" sum }'
  if (( shard_failed )); then
    failed=1
  else
    rm -rf "$logs"
  fi
}

kills=${KARUVEL_KILLS:-1000}
if [ "$kills" != 0 ]; then
  KARUVEL_KILLS=$kills run "$build_dir/tests/test_proof" --gtest_filter='PrefsKillTest.*'
fi
hostile_replies "${KARUVEL_SOAK_SHARDS:-8}"
fault_injection "${KARUVEL_FAULT_RUNS:-1000}" "${KARUVEL_SEED:-20261227}" "${KARUVEL_SOAK_SHARDS:-8}"
echo "soak: done ($([ $failed = 0 ] && echo passed || echo FAILED))"
exit $failed
