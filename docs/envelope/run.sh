#!/usr/bin/env bash
# Flies the ILS approach envelope and draws it: docs/envelope/run.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
sweep="$build/sweep/flightdeck-sweep"
if [[ ! -x "$sweep" ]]; then
  echo "run.sh: $sweep is missing: build it with make run (or name the build folder)" >&2
  exit 1
fi
start=$(date +%s.%N)
"$sweep" -o "$here/approach.csv" "$here/approach.fds" "$here/approach.sweep"
end=$(date +%s.%N)
flights=$(($(wc -l < "$here/approach.csv") - 1))
"$sweep" map --reverse-y --title "ILS approach from start points, 600 m, 250 km/h" \
  "$here/approach.csv" map_x map_y 'Etykietka[1].caption' "$here/approach.png"
printf '%d flights in %.1f s on %d cores\n' "$flights" "$(awk "BEGIN { print $end - $start }")" "$(nproc)"
