#!/usr/bin/env bash
# Engine against bare SDL2 and SFML, each contender in a process of its own, interleaved round by
# round, on a window (its own Xvfb) and on the software target; then the plots.
#   benchmarks/peers/run.sh [build dir] [rounds]      FRAMES=N timed frames each, OUT=dir
# Installs the optional benchmark packages (SFML, gnuplot, Xvfb) when missing; the build and the
# game never need them.
set -euo pipefail
build=${1:-build/release}
rounds=${2:-7}
frames=${FRAMES:-10}
here=$(cd "$(dirname "$0")" && pwd)
missing=()
for p in libsfml-dev gnuplot-nox xvfb; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=$([[ $(id -u) == 0 ]] && echo "" || echo sudo)
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  cmake "$build" >/dev/null # picks SFML up
fi
cmake --build "$build" --target bench_peers
out=${OUT:-$build/peers}
mkdir -p "$out"
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb' EXIT
sleep 1
DISPLAY=$display SDL_AUDIODRIVER=dummy "$build/benchmarks/bench_peers" --rounds "$rounds" --frames "$frames" \
  --data "$out" | tee "$out/peers.txt"
gnuplot -e "dir='$out'; out='$out/peers_ratios.png'" "$here/ratios.gp"
# Frame time per scene before (nothing culled) and after, window: scene, before, after.
awk '!/^#/ && $1 != "empty" {print $1, $3, $2}' "$out/window.dat" >"$out/scenes.dat"
gnuplot -e "data='$out/scenes.dat'; out='$out/peers_scenes.png'; what='bench_peers, CPU a frame in the window (llvmpipe)'" \
  "$here/scenes.gp"
echo "plots: $out/peers_ratios.png $out/peers_scenes.png"
