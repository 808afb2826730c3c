#!/usr/bin/env bash
# Times the 400 one-hour flights with -j 1 and -j 2, in turns over ROUNDS rounds, checks that
# every table is the same, and prints the median wall-clock times and their ratio:
# bench/sweep/speedup.sh [BUILD_DIR] [ROUNDS]
# Without BUILD_DIR (or with "") it times the flightdeck-sweep on PATH: the installed one, or a
# checkout's bin/ after `make run`.
# This machine's speed moves from one second to the next (a shared virtual machine), so a single
# pair of runs can show anything from 1.5 to over 2 times; the medians of several rounds do not.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ -n "${1:-}" ]]; then
  sweep="$1/sweep/flightdeck-sweep"
else
  sweep=$(command -v flightdeck-sweep) || {
    echo "speedup.sh: flightdeck-sweep is not on PATH (or name the build folder)" >&2
    exit 1
  }
fi
rounds=${2:-7}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
seconds() {
  local start end
  start=$(date +%s.%N)
  "$sweep" -j "$1" -o "$out/j$1.csv" "$here/hour.fds" "$here/hour.sweep"
  end=$(date +%s.%N)
  cmp -s "$out/j$1.csv" "$out/first.csv" || { echo "the tables differ" >&2; exit 1; }
  awk "BEGIN { printf \"%.3f\n\", $end - $start }"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores"
"$sweep" -j 1 -o "$out/first.csv" "$here/hour.fds" "$here/hour.sweep"  # warms the caches
one=()
two=()
for ((i = 0; i < rounds; i++)); do
  one+=("$(seconds 1)")
  two+=("$(seconds 2)")
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
t1=$(printf '%s\n' "${one[@]}" | median)
t2=$(printf '%s\n' "${two[@]}" | median)
echo "$(($(wc -l < "$out/first.csv") - 1)) flights, the same table every time; median of $rounds:" \
  "-j 1 ${t1} s, -j 2 ${t2} s, $(awk "BEGIN { printf \"%.2f\", $t1 / $t2 }")x"
