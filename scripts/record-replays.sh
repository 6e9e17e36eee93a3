#!/usr/bin/env bash
# Records the regression sessions in tests/replays again, one a level: the autoplay bot plays
# each level through the desktop host (off screen), which writes the session (NAME.sim) and its
# own trace (NAME.trace) as any recorded session; body repair and the car wash with pretend ads,
# the others with the default kit that never fills. Run it after a change to the game that is
# meant to change how a level plays; GLIMMOTO_UPDATE_REPLAYS=1 on the fixture test refreshes
# only the traces of the sessions as they stand.
#   scripts/record-replays.sh [BUILD_DIR]    (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
game="$build/bin/glimmoto"
[[ -x "$game" ]] || { echo "record-replays: no $game; build first" >&2; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data" "$data.log"' EXIT
seed=1
ads=()
for level in TyreRepair CarRepairLevel3 EngineView CarWashLevel2 Car_Makeover; do
  rm -rf "${data:?}"/*
  # Every other session with pretend ads, so both ad kits' answers are recorded and replayed.
  "$game" --headless --level "$level" --seed "$seed" --data "$data" "${ads[@]}" \
    --record "tests/replays/$level.sim" --trace "tests/replays/$level.trace" >/dev/null 2>"$data.log" ||
    { cat "$data.log" >&2; exit 1; }
  echo "record-replays: $level: $(grep -c '' "tests/replays/$level.sim") lines"
  seed=$((seed + 1))
  if ((${#ads[@]})); then ads=(); else ads=(--pretend-ads); fi
done
