#!/usr/bin/env bash
# Starts the panel window (what `make run` does once the build is done).
set -euo pipefail
build=${1:-build}
app="$build/app/flightdeck"
if [[ ! -x "$app" ]]; then
  echo "run-panel: $app is missing; build with the window (cmake -DFD_WITH_QT=ON)." >&2
  exit 1
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  cat >&2 <<'MSG'
run-panel: no display to open the panel window on (neither DISPLAY nor WAYLAND_DISPLAY is set).
Run it from a desktop session, or without a screen under a virtual X server:
    xvfb-run make run
or with Qt's offscreen platform (the panel runs but shows nothing; see flightdeck-batch's
snapshot command to look at it):
    QT_QPA_PLATFORM=offscreen make run
MSG
  exit 1
fi
exec "$app" "${@:2}"
