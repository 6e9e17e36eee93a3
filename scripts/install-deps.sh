#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the desktop game need.
# Quick when everything is there already: apt-get runs only for what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev libtinyxml2-dev zlib1g-dev libpng-dev nlohmann-json3-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xdg-utils espeak-ng
  openjdk-17-jdk-headless
  xvfb xdotool x11-apps
  clang libclang-rt-14-dev clang-format
)
if [[ "${1:-}" == "--runtime-only" ]]; then
  packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
            libsdl2-mixer-dev libsqlite3-dev libtinyxml2-dev zlib1g-dev libpng-dev nlohmann-json3-dev fonts-dejavu-core xdg-utils
            espeak-ng)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  SUDO=sudo
else
  SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
