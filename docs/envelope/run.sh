#!/usr/bin/env bash
# Flies the ILS approach envelope and draws it: docs/envelope/run.sh [BUILD_DIR]
# Without BUILD_DIR it runs the flightdeck-sweep on PATH: the installed one, or a checkout's
# bin/ after `make run`.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ $# -ge 1 ]]; then
  sweep="$1/sweep/flightdeck-sweep"
  [[ -x "$sweep" ]] || { echo "run.sh: $sweep is missing: build it with make run" >&2; exit 1; }
else
  sweep=$(command -v flightdeck-sweep) || {
    echo "run.sh: flightdeck-sweep is not on PATH: install it, put a checkout's bin/ on PATH" \
      "after make run, or name the build folder (run.sh BUILD_DIR)" >&2
    exit 1
  }
fi
start=$(date +%s.%N)
"$sweep" -o "$here/approach.csv" "$here/approach.fds" "$here/approach.sweep"
end=$(date +%s.%N)
flights=$(($(wc -l < "$here/approach.csv") - 1))
# Map pixels read as kilometres from the runway's threshold (map x 55, map y 251; 62.5 m each),
# north up: a smaller map y lies further north.
"$sweep" map --title "ILS approach from start points, 600 m, 250 km/h" \
  --x-title "distance east of the threshold [km]" --x-origin 55 --x-scale 0.0625 \
  --y-title "distance north of the centre line [km]" --y-origin 251 --y-scale -0.0625 \
  "$here/approach.csv" map_x map_y 'Etykietka[1].caption' "$here/approach.png"
printf '%d flights in %.1f s on %d cores\n' "$flights" "$(awk "BEGIN { print $end - $start }")" "$(nproc)"
