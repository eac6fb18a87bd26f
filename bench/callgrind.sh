#!/usr/bin/env bash
# Instructions per frame pass at 256 peds, counted by callgrind (repeatable on
# a noisy machine), with the null host's own instructions listed apart.
# Usage: bench/callgrind.sh [BUILD_DIR] (default build/bench)
set -euo pipefail
build="${1:-build/bench}"
passes=200
out="$(mktemp /tmp/flintcache-callgrind.XXXXXX)"
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='*runFramePass*' \
    "$build/bench/flintcache_bench" --callgrind-passes "$passes" >/dev/null 2>&1
callgrind_annotate --threshold=100 "$out" 2>/dev/null | awk -v passes="$passes" '
    /PROGRAM TOTALS/ { gsub(",", "", $1); total = $1 }
    /^ *[0-9,]+ / {
        count = $1; gsub(",", "", count)
        if ($0 ~ /(nativeInit|nativePush64|nativeCall|scriptWait)/) host += count
    }
    END {
        printf "instructions per pass at 256 peds: %.0f in all\n", total / passes
        printf "  in the null host (nativeInit, nativePush64, nativeCall, scriptWait): %.0f\n", host / passes
        printf "  in the plug-in: %.0f (%.0f per ped)\n", (total - host) / passes, (total - host) / passes / 256
    }'
