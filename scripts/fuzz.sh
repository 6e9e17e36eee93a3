#!/usr/bin/env bash
# Builds the particle-file fuzzer with clang's libFuzzer and runs it briefly on the seed corpus.
# Usage: scripts/fuzz.sh [seconds]   (default 20). Skips (exit 0) when clang is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found, skipping the particle-file fuzzer"
  exit 0
fi

out=build/fuzz
mkdir -p "$out/corpus" "$out/crashes"
deps="sdl2 SDL2_image tinyxml2 zlib libpng"
# shellcheck disable=SC2046
clang++ -std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
  -I. $(pkg-config --cflags $deps) \
  tests/fuzz/plist_fuzzer.cpp engine/particles/particle_plist.cpp engine/particles/embedded_texture.cpp \
  engine/texture/texture.cpp engine/texture/opaque_rect.cpp engine/texture/png_header.cpp engine/texture/png_decoder.cpp \
  engine/base/log.cpp \
  $(pkg-config --libs $deps) -o "$out/plist_fuzzer"

# New inputs go to build/fuzz/corpus; the checked-in seeds stay as they are.
"$out/plist_fuzzer" "$out/corpus" tests/fuzz/corpus \
  -dict=tests/fuzz/plist.dict -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
  -artifact_prefix="$out/crashes/" -print_final_stats=1
