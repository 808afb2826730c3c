#!/usr/bin/env bash
# Times the 400 one-hour flights with -j 1 and -j 2 and checks both give the same table:
# bench/sweep/speedup.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sweep="${1:-build}/sweep/flightdeck-sweep"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
seconds() {
  local start end
  start=$(date +%s.%N)
  "$sweep" -j "$1" -o "$out/j$1.csv" "$here/hour.fds" "$here/hour.sweep"
  end=$(date +%s.%N)
  awk "BEGIN { printf \"%.2f\", $end - $start }"
}
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
t1=$(seconds 1)
t2=$(seconds 2)
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
cmp -s "$out/j1.csv" "$out/j2.csv" || { echo "the tables differ" >&2; exit 1; }
echo "$(($(wc -l < "$out/j1.csv") - 1)) flights: -j 1 ${t1} s, -j 2 ${t2} s, $(awk "BEGIN { printf \"%.2f\", $t1 / $t2 }")x"
