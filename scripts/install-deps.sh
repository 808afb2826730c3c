#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing:
#   scripts/install-deps.sh           what building and running the programs need
#   scripts/install-deps.sh package   that, and what `make package` builds the Debian package with
#   scripts/install-deps.sh test      all of that, and the tools `make test` checks with
# `make install` and `make run` ask for the first set only: a user who builds the panel gets no
# compilers, checkers or test libraries beyond what the build needs.
set -euo pipefail

set_name=${1:-run}
# Building and running: the compiler, CMake and Ninja, Qt with its platform plugins, the fonts
# the panel is drawn with; pybind11 with Python's headers and numpy for the Python module; Qt's
# WebSockets for the classroom's server and hub.
packages=(
  build-essential cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins libgl-dev qt6-charts-dev libqt6opengl6-dev
  qt6-websockets-dev
  fonts-liberation fonts-dejavu-core
  pybind11-dev python3-dev python3-numpy
)
# The Debian package: dpkg-shlibdeps and the tools it calls.
package_tools=(dpkg-dev file gzip)
# The tests, the benchmarks and the fuzzers (clang with its sanitizer run-time); the checks of
# the installed tree (desktop entry, MIME types, AppStream metainfo, manual pages) and of the
# package (lintian, as a distribution checks it); GNU parallel for the README's sweep examples;
# pytest for the Python module's tests, Dask and matplotlib for its examples; headless Chromium
# driven over its DevTools protocol with Python's websockets for the classroom page's tests, curl
# for the README's requests to a simulator.
test_tools=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  desktop-file-utils shared-mime-info xdg-utils appstream man-db groff-base lintian
  parallel
  python3-pytest python3-dask python3-distributed python3-matplotlib
  chromium python3-websockets curl
)
case "$set_name" in
  run) ;;
  package) packages+=("${package_tools[@]}") ;;
  test) packages+=("${package_tools[@]}" "${test_tools[@]}") ;;
  *)
    echo "usage: $0 [run | package | test]" >&2
    exit 2
    ;;
esac

# One query for all of them keeps `make run` quick when nothing is missing.
declare -A installed=()
while read -r name state; do
  [[ "$state" == "installed" ]] && installed[${name%%:*}]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)

missing=()
for p in "${packages[@]}"; do
  [[ -n "${installed[$p]:-}" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
