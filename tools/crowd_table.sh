#!/usr/bin/env bash
# The crowd table: for N = 300, 1,000, 3,000 and 10,000 creatures on the first
# stage, the game's frame against the bare kernel (ms), their ratio, the cost
# per creature, allocations per steady frame and the frame's parts; then
# content load to the first gameplay frame and the retry reload. Builds the
# release variant first. Extra flags go to the benchmark runner.
set -euo pipefail
cd "$(dirname "$0")/.."
exec ./ostrel.sh bench --benchmark_filter='^BM_Crowd' --benchmark_counters_tabular=true "$@"
