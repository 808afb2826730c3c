#!/usr/bin/env bash
# Gives the checkout a bin/ of links to the programs of a build, so that a reader who puts it on
# PATH runs the README's commands as written: scripts/link-programs.sh [BUILD_DIR]
# A build folder inside the checkout is linked relatively (the links survive moving the
# checkout); one elsewhere by its absolute path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
if [[ "$build" == /* ]]; then
  target=$build
  case "$build/" in "$root"/*) target=..${build#"$root"} ;; esac
else
  target=../${build#./}
fi
mkdir -p "$root/bin"
for program in app/flightdeck batch/flightdeck-batch sweep/flightdeck-sweep; do
  ln -sfn "$target/$program" "$root/bin/${program#*/}"
done
