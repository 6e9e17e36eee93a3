#!/usr/bin/env bash
# Builds Glimmoto (release and sanitizer builds) and runs every test with ctest.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

jobs=$(nproc)
status=0

echo "=== format"
./scripts/check-format.sh || status=1
for preset in release asan; do
  echo "=== ${preset}: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== ${preset}: test"
  if ! ctest --preset "$preset" -j "$jobs"; then
    status=1
  fi
done

if [[ -x scripts/fuzz.sh ]]; then
  echo "=== fuzz (short run)"
  ./scripts/fuzz.sh || status=1
fi

exit $status
