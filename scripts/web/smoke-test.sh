#!/usr/bin/env bash
# Loads the built page (scripts/web/build.sh) in headless Chromium, as a phone and as a desktop
# window (see smoke-test.mjs for what each checks). Pictures and the page's console go to build/web/smoke. Ends with
# "web: N passed, N failed".
set -euo pipefail
cd "$(dirname "$0")/../.."
page=build/web/web
[[ -f $page/glimmoto.js ]] || { echo "web smoke test: no page in $page (run scripts/web/build.sh)"; exit 1; }
# The test bounds itself (300 s); this is the backstop should Node itself hang.
sim=build/release/bin/glimmoto-sim
[[ -x $sim ]] || cmake --build --preset release --target glimmoto-sim >/dev/null
exec timeout --kill-after=10 360 node scripts/web/smoke-test.mjs \
  "$page" build/release/assets/pack build/web/smoke "$sim"
