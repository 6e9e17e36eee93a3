#!/usr/bin/env bash
# Builds Glimmoto (release and sanitizer builds), runs every test with ctest and a short fuzz run,
# builds the web page and smoke-tests it in headless Chromium, and ends with a summary of what
# passed and failed.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

jobs=$(nproc)
status=0
summary=()
passed_all=0
failed_all=0

echo "=== format"
if ./scripts/check-format.sh; then
  summary+=("format: clean")
else
  summary+=("format: files need scripts/check-format.sh --fix")
  status=1
fi

# The README's first command: the game alone, built as play.sh builds it into a folder whose asset
# pack is gone (as on a fresh clone), must start and play a few frames headless.
echo "=== first run: the game built alone starts"
first=build/first-run
rm -rf "$first/assets/pack" "$first/run"
mkdir -p "$first"
if BUILD_DIR=$first JOBS=$jobs ./scripts/build-game.sh >"$first.log" 2>&1 &&
   "$first/bin/glimmoto" --headless --frames 120 --data "$first/run/data" --screenshots "$first/run/shots" \
     >>"$first.log" 2>&1 &&
   compgen -G "$first/run/shots/*.png" >/dev/null; then
  summary+=("first run: 1 passed, 0 failed")
  passed_all=$((passed_all + 1))
else
  tail -n 20 "$first.log" || true
  summary+=("first run: 0 passed, 1 failed (the game built alone did not start; log: $first.log)")
  failed_all=$((failed_all + 1))
  status=1
fi

for preset in release asan; do
  echo "=== ${preset}: configure and build"
  if ! { cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" -j "$jobs"; }; then
    summary+=("${preset}: build failed, no tests run")
    status=1
    continue
  fi
  echo "=== ${preset}: test"
  # The counts come from ctest's JUnit report, one <testcase> a line with its status. A test that
  # did not run was skipped when it said so (GTEST_SKIP: its <skipped> names the skip rule that
  # matched); otherwise its program could not run (not built), and it failed.
  junit="$PWD/build/${preset}/ctest-junit.xml"
  rm -f "$junit"
  ctest_status=0
  ctest --preset "$preset" -j "$jobs" --output-junit "$junit" || ctest_status=$?
  ((ctest_status == 0)) || status=1
  if [[ -s $junit ]]; then
    passed=$(grep -c '<testcase .*status="run"' "$junit" || true)
    notrun=$(grep -c '<testcase .*status="notrun"' "$junit" || true)
    skipped=$(grep -A1 '<testcase .*status="notrun"' "$junit" | grep -c '<skipped message="SKIP_' || true)
    failed=$(($(grep -c '<testcase .*status="fail"' "$junit" || true) + notrun - skipped))
    skipped=$((skipped + $(grep -c '<testcase .*status="disabled"' "$junit" || true)))
    passed_all=$((passed_all + passed))
    failed_all=$((failed_all + failed))
    line="${preset}: ${passed} passed, ${failed} failed"
    ((skipped == 0)) || line+=", ${skipped} skipped"
    summary+=("$line")
    if ((ctest_status != 0 && failed == 0)); then
      summary+=("${preset}: ctest ended with status ${ctest_status} though no test failed")
    fi
  else
    summary+=("${preset}: ctest ended with status ${ctest_status} and wrote no report")
    status=1
  fi
done

if [[ -x scripts/fuzz.sh ]]; then
  echo "=== fuzz (short run)"
  mkdir -p build/fuzz/crashes
  fuzz_log=build/fuzz/fuzz.log
  crashes_before=$(find build/fuzz/crashes -type f | wc -l)
  fuzz_status=0
  # The fuzzer's running commentary goes to its log; only the outcome is shown.
  ./scripts/fuzz.sh >"$fuzz_log" 2>&1 || fuzz_status=$?
  crashes=$(($(find build/fuzz/crashes -type f | wc -l) - crashes_before))
  runs=$(grep -Eo 'stat::number_of_executed_units: [0-9]+' "$fuzz_log" | grep -Eo '[0-9]+$' | tail -n 1 || true)
  if grep -q 'skipping' "$fuzz_log" && [[ -z $runs ]]; then
    summary+=("fuzz: skipped ($(tail -n 1 "$fuzz_log"))")
  elif [[ -z $runs ]]; then
    summary+=("fuzz: FAILED before it ran, exit ${fuzz_status} (log: ${fuzz_log})")
    status=1
    tail -n 30 "$fuzz_log"
  else
    summary+=("fuzz: ${runs:-0} executions, ${crashes} crashes (log: ${fuzz_log})")
    if ((fuzz_status != 0 || crashes > 0)); then
      status=1
      tail -n 30 "$fuzz_log"
    fi
  fi
fi

# The web page: built with emscripten (libraries cached in build/web-deps) and loaded in headless
# Chromium. Its packages come from scripts/web/install-deps.sh. A failure fails the run in CI;
# elsewhere it is reported (a machine may lack the rights to install Chromium), and
# GLIMMOTO_SKIP_WEB=1 leaves the step out.
if [[ ${GLIMMOTO_SKIP_WEB:-0} == 1 ]]; then
  summary+=("web: skipped (GLIMMOTO_SKIP_WEB=1)")
else
  echo "=== web: build"
  mkdir -p build
  web_log=build/web-step.log
  web_status=0
  web_line=
  web_start=$SECONDS
  if ! WEB_JOBS=$jobs timeout --kill-after=30 2400 ./scripts/web/build.sh >"$web_log" 2>&1; then
    web_status=1
    web_line="web: build failed or ran out of time (log: ${web_log})"
    tail -n 30 "$web_log"
  else
    echo "=== web: built in $((SECONDS - web_start)) s; smoke test"
    ./scripts/web/smoke-test.sh 2>&1 | tee build/web-smoke.log || web_status=1
    web_line=$(grep -E '^web: [0-9]+ passed, [0-9]+ failed$' build/web-smoke.log | tail -n 1 || true)
    if [[ $web_line =~ ([0-9]+)\ passed,\ ([0-9]+)\ failed ]]; then
      passed_all=$((passed_all + BASH_REMATCH[1]))
      failed_all=$((failed_all + BASH_REMATCH[2]))
      ((BASH_REMATCH[2] == 0)) || web_status=1
    else
      web_status=1
      web_line="web: the smoke test ended with no count (log: build/web-smoke.log)"
    fi
  fi
  if ((web_status != 0)); then
    if [[ ${CI:-} == true ]]; then
      status=1
    else
      web_line+=" (not failing the run outside CI)"
    fi
  fi
  summary+=("$web_line")
fi

echo "=== summary"
printf '%s\n' "${summary[@]}"
echo "${passed_all} passed, ${failed_all} failed"
exit $status
