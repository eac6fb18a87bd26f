#!/usr/bin/env bash
# Makes the parts of the texts that the tables decide: the default settings
# file; in docs/, the settings lines, the list of settings and what each
# takes, the listed weapons and the zip's files; README.md's copy of "In
# short"; and the front page's picture, the sandbox's plot of the built-in
# street. Run it after changing a table, a page those copy or the sandbox's
# plot; the `texts` and `texts.picture` tests fail while one is stale.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset linux >/dev/null
cmake --build --preset linux --target flintcache-texts flintcache-sandbox >/dev/null
build/linux/flintcache-texts "$PWD"
build/linux/flintcache-sandbox --native --plot docs/busy-street.svg >/dev/null
