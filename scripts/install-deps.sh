#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build g++ pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins libgl-dev qt6-charts-dev libqt6opengl6-dev
  fonts-liberation fonts-dejavu-core
  clang libclang-rt-14-dev
  # installing and packaging: the checks of the installed tree, dpkg-shlibdeps and its helpers,
  # and lintian, which checks the package as a distribution would
  desktop-file-utils man-db groff-base dpkg-dev file gzip lintian
  # the README's examples: sweeps flown in parts side by side with GNU parallel
  parallel
)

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
