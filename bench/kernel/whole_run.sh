#!/usr/bin/env bash
# Times 100 simulated hours of the batch tool as a whole process beside the bare kernel doing the
# numeric work of the same ticks, in turns, and prints each one's CPU seconds (user + system;
# the median of ROUNDS runs) and the ratio:
# bench/kernel/whole_run.sh FLIGHTDECK_BATCH FLIGHTDECK_BENCH_KERNEL [ROUNDS]
set -euo pipefail
batch=$1
kernel=$2
rounds=${3:-9}
script=$(mktemp)
trap 'rm -f "$script"' EXIT
echo 'run 360000000' > "$script"

# The kernel must fly the clock's flight, or the ratio compares different work.
"$kernel" 1 --check > /dev/null

# CPU seconds of one run, from bash's own accounting of the child.
cpu() {
  local TIMEFORMAT='%U %S'
  local times
  times=$({ time "$@" > /dev/null; } 2>&1)
  awk -v t="$times" 'BEGIN { split(t, p, " "); printf "%.3f\n", p[1] + p[2] }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

b=()
k=()
for ((i = 0; i < rounds; i++)); do
  b+=("$(cpu "$batch" "$script")")
  k+=("$(cpu "$kernel" 100)")
done
mb=$(printf '%s\n' "${b[@]}" | median)
mk=$(printf '%s\n' "${k[@]}" | median)
echo "load: $(cut -d' ' -f1-3 /proc/loadavg); $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "100 simulated hours (720000 ticks), CPU s (median of $rounds): batch tool ${mb}," \
  "bare kernel ${mk}, ratio $(awk -v a="$mb" -v b="$mk" 'BEGIN { printf "%.2f", a / b }')"
