#!/usr/bin/env bash
# Builds flintcache.asi and runs it in the sandbox: the real DLL, under wine,
# against a simulated busy street, ending in a report of what it did.
# Options are passed on to the sandbox (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

cmake --preset windows >/dev/null
cmake --build --preset windows --target flintcache substitute_host sandbox
cmake --preset linux >/dev/null
cmake --build --preset linux --target flintcache-sandbox

echo
echo "Built $PWD/build/windows/flintcache.asi"
if [[ ! -d build/windows/wineprefix ]]; then
    echo "Preparing wine for its first run (takes a few seconds)..."
fi
echo "Running it in the sandbox under wine:"
echo
build/linux/flintcache-sandbox "$@"
