#!/bin/sh
# Runs a Windows program under wine in a private prefix, so that nothing
# outside the build tree is touched. FLINTCACHE_WINEPREFIX overrides the
# prefix; by default it lives beside the program.
set -e
prefix="${FLINTCACHE_WINEPREFIX:-$(cd "$(dirname "$1")" && pwd)/wineprefix}"
mkdir -p "$prefix"
export WINEPREFIX="$prefix"
# wine wants a home folder; a bare CI environment may not name one.
export HOME="${HOME:-$prefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
# A UTF-8 locale, so that file names in any script reach the disk, and a
# Western one, so that the system's ANSI code page is 1252 whatever the
# machine's own locale: runs are the same everywhere.
export LC_ALL=C.UTF-8
# No display is needed or wanted.
unset DISPLAY
# A new prefix is prepared first, quietly: what wine says about setting it
# up is not the program's output.
if [ ! -f "$prefix/system.reg" ] && [ "$1" != "wineboot" ]; then
    wine wineboot --init >/dev/null 2>&1 || true
    wineserver -w 2>/dev/null || true
fi
exec wine "$@"
