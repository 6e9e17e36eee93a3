#!/usr/bin/env bash
# Installs the Debian packages the web page needs on top of scripts/install-deps.sh: emscripten,
# Node (the page's server and smoke test), Chromium (the smoke test), libvorbis (the page's
# sounds, encoded natively) and what unpacking and preparing the libraries' source packages takes. Quick when everything is there already.
set -euo pipefail
"$(dirname "$0")/../install-deps.sh"
packages=(emscripten nodejs chromium dpkg-dev tcl libvorbis-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]} == 0)) && exit 0
echo "Installing for the web build: ${missing[*]}"
SUDO=
[[ $(id -u) -eq 0 ]] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
