#!/bin/sh
# Runs the shipped flintcache.asi under wine from a game folder that the game
# cannot write to, and checks that the folder is left exactly as it was.
# Root writes anywhere, so as root wine runs as the ordinary user nobody
# (uid 65534), with a wine prefix of its own.
# Usage: CheckFolderWithoutWriteAccess.sh WINDOWS_BUILD_DIR SOURCE_DIR
set -eu
build="$1"
source_dir="$2"
work=$(mktemp -d /tmp/flintcache-no-write-access.XXXXXX)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
game="$work/Program Files/Rockstar Games/Red Dead Redemption 2"
mkdir -p "$game"
cp "$build/e2e_driver.exe" "$build/ScriptHookRDR2.dll" "$build/flintcache.asi" "$game/"
before=$(ls -A "$game")
chmod 0555 "$game"

as_user=""
if [ "$(id -u)" -eq 0 ]; then
    chmod 0755 "$work"
    mkdir "$work/prefix" "$work/home"
    chown 65534:65534 "$work/prefix" "$work/home"
    export FLINTCACHE_WINEPREFIX="$work/prefix" HOME="$work/home"
    as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
fi

# A new prefix is prepared on the first run; its messages are not the check's.
$as_user "$source_dir/cmake/wine-run.sh" wineboot --init >/dev/null 2>&1 || true
output=$($as_user "$source_dir/cmake/wine-run.sh" "$game/e2e_driver.exe" --in-place \
    --gtest_filter='GameFolderWithoutWriteAccess.*' 2>&1) || {
    echo "$output"
    echo "the check failed"
    exit 1
}
echo "$output"
case "$output" in
*"[  PASSED  ] 1 test."*) ;;
*) echo "the check did not run (skipped: the folder took a new file)"; exit 1 ;;
esac
after=$(ls -A "$game")
if [ "$before" != "$after" ]; then
    printf 'the game folder changed:\nbefore:\n%s\nafter:\n%s\n' "$before" "$after"
    exit 1
fi
echo "the folder holds what it held before: $(echo $after)"
