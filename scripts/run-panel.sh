#!/usr/bin/env bash
# Starts the panel. Until the window exists this flies the demo script in the batch tool.
set -euo pipefail
build=${1:-build}
echo "The panel window is not built yet: running the demo script in flightdeck-batch instead."
exec "$build/batch/flightdeck-batch" scripts/demo.fds
