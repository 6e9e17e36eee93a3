#!/usr/bin/env bash
# A long soak of the game under the sanitizer build: on every level and on the menus, EVENTS
# random actions (taps, drags, a second finger, back keys answered with every answer, pauses;
# each action at least one input event), then the autoplay player finishes the level. Far
# longer than CI allows, so CI never runs it; the last result is in docs/architecture.md
# ("Reliability").
#
#   scripts/soak.sh [EVENTS] [JOBS]     defaults: 100000 events a scene, 4 scenes at a time
set -euo pipefail

events=${1:-100000}
jobs=${2:-4}
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/soak
mkdir -p "$out"

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs" --target game_tests >/dev/null
tests=$root/build/asan/tests/game_tests
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export GLIMMOTO_SOAK_EVENTS=$events

# Listed as "  LongRandomPlay.../SCENE  # GetParam() = ...": the scene is the last part of the name.
mapfile -t scenes < <("$tests" --gtest_list_tests --gtest_filter='EveryScene/Soak.*' | sed -n 's/^  [^ ]*\/\([^ /]*\).*/\1/p')
((${#scenes[@]})) || { echo "soak: no soak tests in $tests" >&2; exit 1; }
rm -f "$out"/*.log "$out"/*.ok
echo "soak: ${#scenes[@]} scenes, $events random actions each, $jobs at a time; logs in $out"
start=$(date +%s)
running=0
for scene in "${scenes[@]}"; do
  (
    t0=$(date +%s)
    if "$tests" --gtest_filter="EveryScene/Soak.LongRandomPlayLeavesTheSceneWorkingAndTheLevelPlayable/$scene" \
         >"$out/$scene.log" 2>&1; then
      touch "$out/$scene.ok" # the exit code counts: leaks are reported after the tests pass
      echo "soak: $scene passed in $(( $(date +%s) - t0 )) s: $(grep -o 'entered again [0-9]* times' "$out/$scene.log")"
    else
      echo "soak: $scene FAILED after $(( $(date +%s) - t0 )) s (see $out/$scene.log)"
    fi
  ) &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
done
wait
passed=$(find "$out" -name '*.ok' | wc -l)
echo "soak: done in $(( $(date +%s) - start )) s; $passed of ${#scenes[@]} scenes passed"
((passed == ${#scenes[@]}))
