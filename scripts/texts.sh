#!/usr/bin/env bash
# Makes the parts of the texts that the settings table decides: the default
# settings file, the settings table and rules in packaging/settings.md, and
# the README's copies of the texts both readmes share. Run it after changing
# settings/settings_table.h or a text in packaging/; the `texts` test fails
# while one is stale.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset linux >/dev/null
cmake --build --preset linux --target flintcache-texts >/dev/null
build/linux/flintcache-texts "$PWD"
