#!/usr/bin/env bash
# Engine against bare SDL2 and SFML on the same frames, interleaved, then the plot of the game's
# scenes before (nothing culled) and after (culling) for docs/performance.md.
#   benchmarks/peers/run.sh [build dir] [rounds]
# Installs the optional benchmark packages (SFML, gnuplot) when missing; the build never needs them.
set -euo pipefail
build=${1:-build/release}
rounds=${2:-3}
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
DISPLAY=$display SDL_AUDIODRIVER=dummy "$build/benchmarks/bench_peers" --rounds "$rounds" --no-window | tee "$out/software.txt"
# The software target's game frames: scene, before (engine-nocull), after (engine).
awk '/^software target/ {table++} table == 2 && NF >= 4 && $1 != "frame" {print $1, $3, $2}' \
  "$out/software.txt" >"$out/scenes.dat"
gnuplot -e "data='$out/scenes.dat'; out='$out/frame_time_per_scene.png'" "$here/scenes.gp"
echo "plot: $out/frame_time_per_scene.png"
