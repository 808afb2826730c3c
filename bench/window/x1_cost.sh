#!/usr/bin/env bash
# The window's cost at x1 under a virtual display: starts Xvfb, runs the panel for SECONDS
# (default 180) with any further options (e.g. --plots for the Loops window), and prints the
# share of one core it took in each half minute and overall, and its resident memory at the end.
# bench/window/x1_cost.sh FLIGHTDECK [SECONDS] [OPTIONS...]
set -euo pipefail
program=$1
seconds=${2:-180}
shift $(($# < 2 ? $# : 2))
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2> /dev/null || true' EXIT
sleep 1
hz=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

DISPLAY=$display QT_QPA_PLATFORM=xcb "$program" --speed 1 --quit-after $((seconds * 1000)) "$@" &
pid=$!
step=30
start=$(ticks "$pid")
last=$start
shares=()
for ((t = step; t <= seconds - step; t += step)); do
  sleep "$step"
  now=$(ticks "$pid") || break
  shares+=("$(awk -v d=$((now - last)) -v hz="$hz" -v s="$step" 'BEGIN { printf "%.2f", 100 * d / hz / s }')")
  last=$now
done
sleep $((seconds - ${#shares[@]} * step - 2))
end=$(ticks "$pid")
rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status")
wait "$pid" || true
echo "load: $(cut -d' ' -f1-3 /proc/loadavg); $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "x1 for ${seconds} s ($*): CPU per half minute ${shares[*]} %;" \
  "overall $(awk -v d=$((end - start)) -v hz="$hz" -v s=$((seconds - 2)) 'BEGIN { printf "%.2f", 100 * d / hz / s }') %" \
  "of a core; VmRSS ${rss} kB at the end"
