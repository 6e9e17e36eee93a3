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
# The engine built by clang with coverage and sanitizers (the fuzz preset), the fuzzer linked to it.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target plist_fuzzer -j "${JOBS:-$(nproc)}"
fuzzer=build/fuzz-clang/tests/fuzz/plist_fuzzer

# New inputs go to build/fuzz/corpus; the checked-in seeds stay as they are.
"$fuzzer" "$out/corpus" tests/fuzz/corpus \
  -dict=tests/fuzz/plist.dict -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
  -artifact_prefix="$out/crashes/" -print_final_stats=1
