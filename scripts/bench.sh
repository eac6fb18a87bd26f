#!/usr/bin/env bash
# Builds the benchmarks optimised and prints the performance figures: time per
# frame pass against a null host and against the bare replay of its native
# calls, heap allocations per pass, ledger bytes per entry, and callgrind's
# instruction counts. Extra arguments go to Google Benchmark
# (e.g. --benchmark_format=json).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset bench >/dev/null
cmake --build --preset bench
build/bench/bench/flintcache_bench "$@"
echo
bench/callgrind.sh build/bench
