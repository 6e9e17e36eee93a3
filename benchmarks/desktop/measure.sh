#!/usr/bin/env bash
# Whole-process timings of the desktop game: frames per second and CPU per frame for each scene
# the autoplay bot walks through (headless, in a paced window, in an unpaced window, all on a
# virtual X display of our own), start-up to the first drawn frame, and peak memory.
#
#   benchmarks/desktop/measure.sh [BUILD_DIR] [FRAMES] [STARTUP_RUNS]
#
# BUILD_DIR defaults to build/release, FRAMES to 3000 (50 s of game time: the title, level select,
# the loading scene and most of the tyre level), STARTUP_RUNS to 5. Prints a Markdown report.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build/release}
frames=${2:-3000}
startups=${3:-5}
game=$build/bin/glimmoto
[[ -x $game ]] || { echo "no $game: build the glimmoto-desktop target first" >&2; exit 2; }

# shellcheck source=benchmarks/desktop/xvfb.sh
source benchmarks/desktop/xvfb.sh
xvfb_session measure
display=$xvfb_display
export SDL_AUDIODRIVER=dummy

# run NAME ARGS...: one run with /usr/bin/time when it is there; events in $work/NAME.jsonl.
run() {
  local name=$1; shift
  rm -rf "$work/data"
  if [[ -x /usr/bin/time ]]; then
    DISPLAY=$display /usr/bin/time -v -o "$work/$name.time" "$game" --data "$work/data" --seed 1 \
      --print-scene-events "$@" >"$work/$name.jsonl" 2>"$work/$name.err" || true
  else
    DISPLAY=$display "$game" --data "$work/data" --seed 1 --print-scene-events "$@" \
      >"$work/$name.jsonl" 2>"$work/$name.err" || true
  fi
}

# Per-scene rows: scene | frames | fps | CPU ms per frame.
scene_rows() {
  grep -o '"left":"[A-Za-z_0-9]*","leftStats":{[^}]*}' "$1" |
    sed -E 's/"left":"([^"]*)","leftStats":\{"frames":([0-9]+),"seconds":([0-9.e+-]+),"fps":([0-9.e+-]+),"cpuMsPerFrame":([0-9.e+-]+)[,}].*/\1 \2 \4 \5/' |
    awk '$2 >= 30 { printf "| %s | %d | %.1f | %.2f |\n", $1, $2, $3, $4 }'
}

whole_run() {
  local f=$1 t=${1%.jsonl}.time
  grep -o '"run":{[^}]*}' "$f" | sed -E 's/.*"frames":([0-9]+),"seconds":([0-9.e+-]+),"fps":([0-9.e+-]+),"cpuMsPerFrame":([0-9.e+-]+).*/\1 \2 \3 \4/' |
    awk '{ printf "%d frames in %.2f s wall: %.1f frames/s, %.2f ms CPU a frame", $1, $2, $3, $4 }'
  local rss
  rss=$(grep -o '"peakRssKib":[0-9]*' "$f" | cut -d: -f2)
  [[ -n $rss ]] && printf '; peak memory %d MiB' $((rss / 1024))
  if [[ -f $t ]]; then
    printf ' (time -v: %s user, %s system, max RSS %s KiB)' \
      "$(awk -F': ' '/User time/ {print $2}' "$t")" "$(awk -F': ' '/System time/ {print $2}' "$t")" \
      "$(awk -F': ' '/Maximum resident/ {print $2}' "$t")"
  fi
  echo
}

run headless --headless --frames "$frames" --screenshots "$work/shots"
run window --autoplay --frames "$frames"
run unpaced --autoplay --unpaced --frames "$frames"

startup=()
for _ in $(seq "$startups"); do
  run startup --frames 1
  s=$(grep -o '"startupSeconds":[0-9.e+-]*' "$work/startup.jsonl" | cut -d: -f2)
  [[ -n $s ]] && startup+=("$s")
done

echo "## Desktop timings ($(date -u +%Y-%m-%d), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg))"
echo
echo "Renderer in the window: $(grep -o '"renderer":"[^"]*"' "$work/window.jsonl" | cut -d'"' -f4)"
echo
for name in headless window unpaced; do
  case $name in
    headless) echo "### --headless (no window: logic only, a picture now and then; runs unpaced)";;
    window) echo "### Window on Xvfb, paced at 60 frames a second";;
    unpaced) echo "### Window on Xvfb, --unpaced (frames back to back: the most it can do)";;
  esac
  echo
  echo "| scene | frames | frames/s | CPU ms a frame |"
  echo "| --- | ---: | ---: | ---: |"
  scene_rows "$work/$name.jsonl"
  echo
  echo "Whole run: $(whole_run "$work/$name.jsonl")"
  echo
done
if ((${#startup[@]})); then
  echo "### Start-up to the first drawn frame (window, ${#startup[@]} runs)"
  echo
  printf '%s\n' "${startup[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "median %.3f s, best %.3f s, worst %.3f s\n", v[int((NR + 1) / 2)], v[1], v[NR] }'
fi
