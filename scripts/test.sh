#!/usr/bin/env bash
# Builds everything and runs the whole test suite: the unit tests, the
# shipped DLL end to end under wine, the sanitizer build, the settings fuzzer
# and the soak.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

cmake --preset windows >/dev/null
cmake --build --preset windows
ctest --preset windows

cmake --preset linux >/dev/null
cmake --build --preset linux
ctest --preset linux

# The unit tests and a shorter soak again, under AddressSanitizer and
# UndefinedBehaviorSanitizer.
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize

# The settings reader under libFuzzer for about a minute.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz
