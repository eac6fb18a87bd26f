#!/usr/bin/env bash
# Fuzzes every target in turn, longer than the test command does, and keeps
# what it learns:
#   scripts/fuzz.sh [--build-dir DIR] [--target NAME]... [MINUTES]
#       builds the fuzz preset, runs each target fuzz/CMakeLists.txt declares
#       (or those named with --target) for MINUTES (default 10)
#       from its corpus and its regressions, prints each one's executions and
#       executions a second, and merges into the target's corpus folder
#       under fuzz/ the fewest new inputs that reach code none there reaches.
#       Exits 1 on a finding, with the path of the input that shows it.
#   scripts/fuzz.sh [--build-dir DIR] --compare BASELINE_DIR SECONDS
#       runs the fuzzers in BASELINE_DIR (an older build's fuzz/ folder) and
#       the ones built here on the same seeds, with the same flags, one after
#       the other for SECONDS each, and prints both rates side by side.
# The build goes into build/fuzz, or DIR, or $FLINTCACHE_FUZZ_BUILD_DIR.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

usage() {
    sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
}
die() {
    echo "fuzz.sh: $*" >&2
    exit 2
}

build=${FLINTCACHE_FUZZ_BUILD_DIR:-$repo/build/fuzz}
minutes=10
baseline=""
compareSeconds=""
chosen=()
while (($# > 0)); do
    case $1 in
        --build-dir)
            (($# >= 2)) || die "--build-dir wants a folder"
            build=$2
            shift 2
            ;;
        --target)
            (($# >= 2)) || die "--target wants a name"
            chosen+=("$2")
            shift 2
            ;;
        --compare)
            (($# >= 3)) || die "--compare wants a folder of older fuzzers and a number of seconds"
            baseline=$2
            compareSeconds=$3
            shift 3
            ;;
        -h | --help) usage ;;
        -*) die "unknown option $1 (see --help)" ;;
        *)
            minutes=$1
            shift
            ;;
    esac
done
[[ $minutes =~ ^[0-9]+([.][0-9]+)?$ ]] || die "MINUTES must be a number, not '$minutes'"
seconds=$(awk -v m="$minutes" 'BEGIN { s = int(m * 60); print (s < 1 ? 1 : s) }')
if [[ -n $baseline ]]; then
    [[ $compareSeconds =~ ^[1-9][0-9]*$ ]] || die "SECONDS must be a whole number, not '$compareSeconds'"
    [[ -d $baseline ]] || die "$baseline is no folder"
    baseline=$(realpath "$baseline")
fi
# Folders given relative to where the script was started from.
build=$(realpath -m "$build")
cd "$repo"

# The targets and their folders, as fuzz/CMakeLists.txt declares them: the
# corpus is the repository's seed folder, the one folder libFuzzer may write
# into (never a folder of shipped files such as sandbox/scenarios).
declare -A corpusOf regressionsOf seedFilesOf readsOf optionsOf
targets=()
givenOrNone() {
    [[ $1 == - ]] || echo "$1"
}
readTargets() {
    local name seeds regressions seedFiles reads options
    while IFS=$'\t' read -r name seeds regressions seedFiles reads options; do
        targets+=("$name")
        corpusOf[$name]=$seeds
        regressionsOf[$name]=$(givenOrNone "$regressions")
        seedFilesOf[$name]=$(givenOrNone "$seedFiles")
        readsOf[$name]=$(givenOrNone "$reads")
        optionsOf[$name]=$(givenOrNone "$options")
    done <"$1"
    ((${#targets[@]} > 0)) || die "$1 names no fuzz target"
    for name in "${chosen[@]}"; do
        [[ " ${targets[*]} " == *" $name "* ]] || die "no target $name: there are ${targets[*]}"
    done
    ((${#chosen[@]} == 0)) || targets=("${chosen[@]}")
}
# Seeds that are read and never written, as one folder (libFuzzer reads
# folders only), or nothing.
readOnlySeeds() {
    local target=$1 folder=$2 list item
    [[ -n ${seedFilesOf[$target]}${readsOf[$target]} ]] || return 0
    mkdir -p "$folder"
    IFS='|' read -r -a list <<<"${seedFilesOf[$target]}"
    for item in "${list[@]}"; do
        cp "$item" "$folder/"
    done
    IFS='|' read -r -a list <<<"${readsOf[$target]}"
    for item in "${list[@]}"; do
        cp "$item"/* "$folder/"
    done
    echo "$folder"
}

# "executions per-second" from a libFuzzer log with -print_final_stats=1.
statsOf() {
    awk '/stat::number_of_executed_units:/ { runs = $2 }
         /stat::average_exec_per_sec:/ { rate = $2 }
         END { print (runs == "" ? "?" : runs), (rate == "" ? "?" : rate) }' "$1"
}
filesIn() {
    if [[ -d $1 ]]; then
        find "$1" -maxdepth 1 -type f | wc -l
    else
        echo 0
    fi
}
nanos() {
    date +%s%N
}

echo "=== building the fuzz preset in $build"
cmake --preset fuzz -B "$build" >/dev/null || die "cmake could not configure $build"
readTargets "$build/fuzz/targets.tsv"
cmake --build "$build" -j2 || die "the fuzzers do not build"
for target in "${targets[@]}"; do
    [[ -x $build/fuzz/${target}_fuzzer ]] || die "$build/fuzz/${target}_fuzzer was not built"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/flintcache-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT

if [[ -n $baseline ]]; then
    for target in "${targets[@]}"; do
        [[ -x $baseline/${target}_fuzzer ]] || die "$baseline/${target}_fuzzer is missing"
    done
    echo "=== $compareSeconds s each, the same seeds and flags: -seed=1 -timeout=10"
    printf '%-22s %12s %9s %12s %9s %7s\n' target old-execs old/s new-execs new/s new/old
    for target in "${targets[@]}"; do
        seeds=$work/$target/seeds
        mkdir -p "$seeds"
        cp "${corpusOf[$target]}"/* "$seeds/"
        extra=$(readOnlySeeds "$target" "$work/$target/extra")
        [[ -z $extra ]] || cp "$extra"/* "$seeds/"
        IFS='|' read -r -a options <<<"${optionsOf[$target]}"
        for side in old new; do
            binary=$baseline/${target}_fuzzer
            [[ $side == old ]] || binary=$build/fuzz/${target}_fuzzer
            corpus=$work/$target/$side
            cp -r "$seeds" "$corpus"
            log=$work/$target/$side.log
            rc=0
            "$binary" -max_total_time="$compareSeconds" -seed=1 -timeout=10 -print_final_stats=1 \
                -artifact_prefix="$work/$target/$side-" "${options[@]}" "$corpus" >"$log" 2>&1 ||
                rc=$?
            ((rc == 0)) || echo "fuzz.sh: the $side $target fuzzer stopped with $rc: $log" >&2
            if [[ $side == old ]]; then
                read -r oldRuns oldRate < <(statsOf "$log")
            else
                read -r newRuns newRate < <(statsOf "$log")
            fi
        done
        ratio=$(awk -v o="$oldRate" -v n="$newRate" \
            'BEGIN { if (o + 0 > 0) printf "%.1f", n / o; else print "?" }')
        printf '%-22s %12s %9s %12s %9s %7s\n' "$target" "$oldRuns" "$oldRate" "$newRuns" \
            "$newRate" "$ratio"
    done
    trap - EXIT
    echo "(logs in $work)"
    exit 0
fi

# The corpora are kept in the repository: an input joins one only for code
# that no input there reaches yet (edges, not how often they run), and of
# those the smallest set that covers them, where libFuzzer can choose one.
merge=(-merge=1 -use_counters=0)
if "$build/fuzz/settings_fuzzer" -help=1 2>&1 | grep -q '^ *set_cover_merge '; then
    merge=(-set_cover_merge=1 -use_counters=0)
fi
findings=$build/fuzz/findings
mkdir -p "$findings"
found=0
summary=()
for target in "${targets[@]}"; do
    corpus=${corpusOf[$target]}
    regressions=${regressionsOf[$target]}
    mkdir -p "$work/$target/new"
    inputs=("$work/$target/new" "$corpus")
    extra=$(readOnlySeeds "$target" "$work/$target/extra")
    [[ -z $extra ]] || inputs+=("$extra")
    [[ -z $regressions || ! -d $regressions ]] || inputs+=("$regressions")
    IFS='|' read -r -a options <<<"${optionsOf[$target]}"
    log=$work/$target.log
    echo "=== $target: $seconds s from ${inputs[*]:1}"
    start=$(nanos)
    rc=0
    "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$findings/$target-" "${options[@]}" "${inputs[@]}" >"$log" 2>&1 || rc=$?
    elapsed=$(awk -v s="$start" -v e="$(nanos)" 'BEGIN { printf "%.0f", (e - s) / 1e9 }')
    read -r runs rate < <(statsOf "$log")
    if ((rc != 0)); then
        found=1
        cp "$log" "$findings/$target.log"
        tail -n 30 "$log" >&2
        crash=$(grep -o 'Test unit written to [^ ]*' "$log" | tail -n 1 | cut -d' ' -f5 || true)
        echo "FINDING in $target (exit $rc): input ${crash:-not written, see the log}," \
            "log $findings/$target.log" >&2
        summary+=("$(printf '%-22s FINDING: %s' "$target" "${crash:-$findings/$target.log}")")
        continue
    fi
    before=$(filesIn "$corpus")
    "$build/fuzz/${target}_fuzzer" "${merge[@]}" "${options[@]}" "$corpus" "$work/$target/new" \
        >"$work/$target.merge.log" 2>&1 || die "merging into $corpus failed: see $work/$target.merge.log"
    after=$(filesIn "$corpus")
    line=$(printf '%-22s %10s executions %6s s %8s a second; %s: %d -> %d files' "$target" \
        "$runs" "$elapsed" "$rate" "$corpus" "$before" "$after")
    echo "$line"
    summary+=("$line")
done

echo "=== summary"
printf '%s\n' "${summary[@]}"
if ((found)); then
    echo "fuzz.sh: a fuzzer found an input that fails; add it to the target's regressions" \
        "folder with its fix" >&2
    exit 1
fi
