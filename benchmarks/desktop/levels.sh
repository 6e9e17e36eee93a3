#!/usr/bin/env bash
# CPU a frame of every scene in the window, one build against another, interleaved: for each run
# and each level, the bot goes from the title through level select and the loading scene to that
# level alone (`glimmoto --level CLASS`), plays it and quits, once with each build in turn.
#
#   benchmarks/desktop/levels.sh OLD_BUILD NEW_BUILD [RUNS] [LEVEL...]
#
# RUNS defaults to 2, the levels to all five. Figures are the `scene` lines of
# --print-scene-events: CPU milliseconds a frame, user + system of every thread of the process
# (the GL driver's own threads included), so they hold on a shared machine where wall time does
# not. Frames run back to back (--unpaced) unless PACED=1; the game advances a fixed step a frame
# either way, so both builds play the same frames. OLD_ARGS and NEW_ARGS add options to one side
# (NEW_ARGS=--no-culling compares culling off and on in one build). MID_ARGS, when set, adds a
# third side between the two, interleaved with them: the new build again with those options
# (MID_ARGS=--full-redraw: culling, every frame drawn whole).
#
# Prints a Markdown table (mean of the runs; the runs themselves in brackets; for the new side the
# screens it fills a frame, the part of the output it draws again and the one over the other,
# which is 1.0 where every pixel drawn is filled once) and writes
# OUT (default /tmp/glimmoto-levels.dat): one line a scene, name, old ms, [mid ms,] new ms, for
# benchmarks/desktop/levels.gp.
set -euo pipefail
cd "$(dirname "$0")/../.."

old=${1:?usage: levels.sh OLD_BUILD NEW_BUILD [RUNS] [LEVEL...]}
new=${2:?usage: levels.sh OLD_BUILD NEW_BUILD [RUNS] [LEVEL...]}
runs=${3:-2}
shift $(($# < 3 ? $# : 3))
levels=("$@")
((${#levels[@]})) || levels=(TyreRepair CarRepairLevel3 EngineView CarWashLevel2 Car_Makeover)
out=${OUT:-/tmp/glimmoto-levels.dat}
for b in "$old" "$new"; do
  [[ -x $b/bin/glimmoto ]] || { echo "no $b/bin/glimmoto: build the glimmoto-desktop target" >&2; exit 2; }
done

# shellcheck source=benchmarks/desktop/xvfb.sh
source benchmarks/desktop/xvfb.sh
xvfb_session levels
export DISPLAY=$xvfb_display SDL_AUDIODRIVER=dummy
pacing=--unpaced
[[ ${PACED:-0} == 1 ]] && pacing=

# play SIDE BUILD LEVEL EXTRA: appends "side scene frames cpuMsPerFrame screensFilled redrawn"
# lines to $work/rows (builds from before those figures give 0 screens, all redrawn).
play() {
  local side=$1 build=$2 level=$3 extra=$4
  rm -rf "$work/data"
  # shellcheck disable=SC2086 # the extra options are words
  "$build/bin/glimmoto" --data "$work/data" --seed 1 --level "$level" $pacing --print-scene-events \
    $extra >"$work/events" 2>"$work/log" || echo "$side $level: exit $?, see its log" >&2
  # The loading scene on the way out of a level is counted with the one on the way in.
  grep -o '"left":"[A-Za-z_0-9]*","leftStats":{[^}]*}' "$work/events" |
    sed -E -e 's/"left":"([^"]*)".*"frames":([0-9]+).*"cpuMsPerFrame":([0-9.e+-]+)/\1 \2 \3 &/' \
      -e 's/ "left".*"screensFilled":([0-9.e+-]+),"redrawn":([0-9.e+-]+).*/ \1 \2/' \
      -e 's/ "left".*"screensFilled":([0-9.e+-]+).*/ \1 1/' -e 's/ "left".*/ 0 1/' |
    awk -v side="$side" '$2 >= 30 { print side, $1, $2, $3, $4, $5 }' >>"$work/rows" || true
}

: >"$work/rows"
sides=(old new)
[[ -n ${MID_ARGS:-} ]] && sides=(old mid new)
for ((r = 1; r <= runs; ++r)); do
  for level in "${levels[@]}"; do
    for side in "${sides[@]}"; do
      case $side in
      old) play old "$old" "$level" "${OLD_ARGS:-}" ;;
      mid) play mid "$new" "$level" "$MID_ARGS" ;;
      new) play new "$new" "$level" "${NEW_ARGS:-}" ;;
      esac
      echo "run $r, $level, $side: $(awk -v s="$side" -v l="$level" '$1 == s && $2 == l { print $4 " ms, " $3 " frames" }' "$work/rows" | tail -1)" >&2
    done
  done
done

echo "## CPU a frame in the window ($(date -u +%Y-%m-%d), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), ${pacing:-paced})"
echo
echo "old: $old ${OLD_ARGS:-};${MID_ARGS:+ mid: $new $MID_ARGS;} new: $new ${NEW_ARGS:-}; $runs interleaved runs"
echo
echo "| scene | old (ms CPU a frame) |${MID_ARGS:+ mid | mid ÷ old |} new | new ÷ old | new: screens filled, part drawn again a frame, filled ÷ drawn again |"
echo "| --- | ---: |${MID_ARGS:+ ---: | ---: |} ---: | ---: | ---: |"
# Menus and the loading scene come in every level's run: their figure is frame-weighted over all
# of them, the runs in brackets are per level run.
awk -v out="$out" -v mid="${MID_ARGS:+1}" '
  { key = $2; if (!(key in seen)) { seen[key] = 1; order[++n] = key }
    frames[$1, key] += $3; ms[$1, key] += $3 * $4; fill[$1, key] += $3 * $5; again[$1, key] += $3 * $6
    list[$1, key] = list[$1, key] (list[$1, key] == "" ? "" : ", ") sprintf("%.1f", $4) }
  END {
    printf "# scene  old(ms CPU a frame)  %snew  -- glimmoto --level ... under Xvfb (llvmpipe), frame-weighted mean of the runs\n", mid ? "mid  " : "" > out
    for (i = 1; i <= n; ++i) {
      k = order[i]
      if (frames["old", k] == 0 || frames["new", k] == 0 || (mid && frames["mid", k] == 0)) continue
      o = ms["old", k] / frames["old", k]; w = ms["new", k] / frames["new", k]
      printf "| %s | %s |", k, cell("old", k)
      if (mid) printf " %s | %.2f |", cell("mid", k), ms["mid", k] / frames["mid", k] / o
      f = fill["new", k] / frames["new", k]; a = again["new", k] / frames["new", k]
      printf " %s | %.2f | %.2f, %.2f, %.2f |\n", cell("new", k), w / o, f, a, (a > 0 ? f / a : 0)
      printf "%s %.2f", k, o > out
      if (mid) printf " %.2f", ms["mid", k] / frames["mid", k] > out
      printf " %.2f\n", w > out
    }
  }
  function cell(side, k,   runs) {
    runs = list[side, k]
    if (length(runs) > 40) runs = "…"
    return sprintf("%.1f (%s)", ms[side, k] / frames[side, k], runs)
  }' "$work/rows"
echo
echo "Data for the plot: $out"
