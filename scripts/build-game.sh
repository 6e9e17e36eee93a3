#!/usr/bin/env bash
# The one build step of ./play.sh: configures the release build and builds the desktop game with
# all it needs to start. test.sh runs it too, on a build folder of its own whose asset pack it
# has removed, so that a game which cannot start from its own build fails the run.
# BUILD_DIR: another build folder than the release preset's; JOBS: parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BUILD_DIR:-build/release}
cmake --preset release -B "$dir" >/dev/null
cmake --build "$dir" --target glimmoto-desktop -j "${JOBS:-$(nproc)}"
