#!/usr/bin/env bash
# Flies the altitude hold's step over a grid of gains and maps its overshoot:
# docs/tuning/run.sh [BUILD_DIR]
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
"$sweep" -o "$here/overshoot.csv" "$here/step.fds" "$here/overshoot.sweep"
"$sweep" map --title "Overshoot of a 40 m altitude step" \
  --x-title "altitude kp (the law's own: 1.6)" --y-title "altitude ti [ticks] (the law's own: 13)" \
  "$here/overshoot.csv" kp ti response_altitude_overshoot "$here/overshoot.png"
echo "$(($(wc -l < "$here/overshoot.csv") - 1)) flights"
