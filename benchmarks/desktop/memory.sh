#!/usr/bin/env bash
# Peak resident memory of the desktop game, one build against another, interleaved: the whole
# five-level tour in a window under a virtual X display of our own (`glimmoto --autoplay
# --unpaced`, bounded to the tour's frames: after the tour the bot hands the mouse over and the
# game would wait), and the headless desktop (`--headless`, pictures off screen).
#
#   benchmarks/desktop/memory.sh OLD_BUILD NEW_BUILD [RUNS] [TOUR_FRAMES] [HEADLESS_FRAMES]
#
# RUNS defaults to 3, TOUR_FRAMES to 20800 (the tour ends at level select near frame 20700),
# HEADLESS_FRAMES to 1500. Figures are /usr/bin/time's maximum resident set size of the game's
# process: the pages of shared libraries it touched count (llvmpipe's LLVM is some 55 MiB of it).
# Prints a Markdown table: median of the runs, the runs in brackets, new ÷ old.
set -euo pipefail
cd "$(dirname "$0")/../.."

old=${1:?usage: memory.sh OLD_BUILD NEW_BUILD [RUNS] [TOUR_FRAMES] [HEADLESS_FRAMES]}
new=${2:?usage: memory.sh OLD_BUILD NEW_BUILD [RUNS] [TOUR_FRAMES] [HEADLESS_FRAMES]}
runs=${3:-3}
tour_frames=${4:-20800}
headless_frames=${5:-1500}
for b in "$old" "$new"; do
  [[ -x $b/bin/glimmoto ]] || { echo "no $b/bin/glimmoto: build the glimmoto-desktop target" >&2; exit 2; }
done
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is missing: run scripts/install-deps.sh" >&2; exit 2; }

# shellcheck source=benchmarks/desktop/xvfb.sh
source benchmarks/desktop/xvfb.sh
xvfb_session memory
export DISPLAY=$xvfb_display SDL_AUDIODRIVER=dummy
loads=()

# peak SIDE BUILD CASE ARGS...: appends "side case KiB" to $work/rows.
peak() {
  local side=$1 build=$2 case=$3
  shift 3
  rm -rf "$work/data"
  /usr/bin/time -v -o "$work/time" "$build/bin/glimmoto" --data "$work/data" --seed 1 "$@" \
    >"$work/out" 2>&1 || echo "$side $case: exit $?, see $work/out" >&2
  local kib
  kib=$(awk -F': ' '/Maximum resident/ {print $2}' "$work/time")
  echo "$side $case $kib" >>"$work/rows"
  echo "run $r, $case, $side: $((kib / 1024)) MiB" >&2
}

: >"$work/rows"
for ((r = 1; r <= runs; ++r)); do
  loads+=("$(cut -d' ' -f1 /proc/loadavg)")
  for side in old new; do
    build=$old
    [[ $side == new ]] && build=$new
    peak "$side" "$build" tour --autoplay --unpaced --frames "$tour_frames"
    peak "$side" "$build" headless --headless --frames "$headless_frames" --screenshots "$work/shots"
  done
done

echo "## Peak resident memory ($(date -u +%Y-%m-%d), $(nproc) cores, load average at each run's start: ${loads[*]})"
echo
echo "old: $old; new: $new; $runs interleaved runs"
echo
echo "| run | old (MiB, median) | new (MiB, median) | new ÷ old |"
echo "| --- | ---: | ---: | ---: |"
awk '
  function median(list,   n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  function mib(list,   n, a, i, s) {
    n = split(list, a, " "); s = ""
    for (i = 1; i <= n; ++i) s = s (i > 1 ? ", " : "") sprintf("%d", a[i] / 1024)
    return s
  }
  { key = $2; if (!(key in seen)) { seen[key] = 1; order[++n] = key }; runs[$1, key] = runs[$1, key] " " $3 }
  END {
    name["tour"] = "the five-level tour in a window (--autoplay --unpaced)"
    name["headless"] = "the headless desktop (--headless)"
    for (i = 1; i <= n; ++i) {
      k = order[i]; o = median(runs["old", k]); w = median(runs["new", k])
      printf "| %s | %d (%s) | %d (%s) | %.2f |\n", name[k], o / 1024, mib(runs["old", k]), w / 1024,
        mib(runs["new", k]), w / o
    }
  }' "$work/rows"
