#!/usr/bin/env bash
# Builds flintcache.asi and shows what it does.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

cmake --preset windows >/dev/null
cmake --build --preset windows --target flintcache
echo
echo "Built $PWD/build/windows/flintcache.asi"
