#!/usr/bin/env bash
# Builds the web page into build/web/web: the libraries from Debian's sources (cached in
# build/web-deps), the asset pack from a native build, then the game with emscripten.
# Every step rebuilds only what changed. WEB_JOBS sets the parallel jobs (default: one a core).
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${WEB_JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs

scripts/web/install-deps.sh
WEB_JOBS=$jobs scripts/web/build-libs.sh build/web-deps
echo "=== web: the asset pack (native; its sounds in Ogg Vorbis)"
cmake --preset release >/dev/null
cmake --build --preset release --target glimmoto_web_assets -j "$jobs" >/dev/null
echo "=== web: the game (emscripten)"
cmake --preset web >build/web-configure.log 2>&1 || { cat build/web-configure.log; exit 1; }
cmake --build --preset web --target glimmoto_web_page -j "$jobs"
echo "web page: build/web/web/index.html"
