#!/usr/bin/env bash
# Times 100 simulated hours of the batch tool of two builds side by side, in turns, and prints
# each one's CPU seconds (user + system; the median of ROUNDS runs) and their ratio:
# bench/batch/builds.sh WINDOW_BUILD_BATCH HEADLESS_BUILD_BATCH [ROUNDS]
set -euo pipefail
window=$1
headless=$2
rounds=${3:-7}
script=$(mktemp)
trap 'rm -f "$script"' EXIT
echo 'run 360000000' > "$script"

# CPU seconds of one run, from bash's own accounting of the child.
cpu() {
  local TIMEFORMAT='%U %S'
  local times
  times=$({ time "$1" "$script" > /dev/null; } 2>&1)
  awk -v t="$times" 'BEGIN { split(t, p, " "); printf "%.3f\n", p[1] + p[2] }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

w=()
h=()
for ((i = 0; i < rounds; i++)); do
  w+=("$(cpu "$window")")
  h+=("$(cpu "$headless")")
done
mw=$(printf '%s\n' "${w[@]}" | median)
mh=$(printf '%s\n' "${h[@]}" | median)
echo "load: $(cut -d' ' -f1-3 /proc/loadavg); $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "100 simulated hours, CPU s (median of $rounds): window build ${mw}, headless build ${mh}," \
  "ratio $(awk -v a="$mw" -v b="$mh" 'BEGIN { printf "%.2f", a / b }')"
