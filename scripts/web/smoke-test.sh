#!/usr/bin/env bash
# Loads the built page (scripts/web/build.sh) in headless Chromium and checks that the game starts,
# draws its title, goes to level select on a click, keeps a setting across a reload and opens the
# exit dialog on the back key. Pictures and the page's console go to build/web/smoke. Ends with
# "web: N passed, N failed".
set -euo pipefail
cd "$(dirname "$0")/../.."
page=build/web/web
[[ -f $page/glimmoto.js ]] || { echo "web smoke test: no page in $page (run scripts/web/build.sh)"; exit 1; }
# The test bounds itself (240 s); this is the backstop should Node itself hang.
exec timeout --kill-after=10 300 node scripts/web/smoke-test.mjs \
  "$page" build/release/assets/pack build/web/smoke
