#!/usr/bin/env bash
# Builds every preset but bench and runs the whole test suite:
#   windows   the shipped flintcache.asi end to end under wine, its tables
#   linux     unit tests, the sandbox in both modes, the 10^6-pass soak
#   sanitize  the unit tests and a shorter soak under ASan and UBSan
#   fuzz      the four fuzzers, for about three minutes in all
# The windows preset comes first: the linux tests compare against its DLL.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

for preset in windows linux sanitize fuzz; do
    echo "=== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
