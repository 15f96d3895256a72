#!/usr/bin/env bash
# Builds the coverage-guided fuzz targets with clang (and the address
# sanitizer) into build/fuzz and runs each for a while on its seeds:
#
#   tools/fuzz/run.sh [SECONDS_EACH] [save|content|input_script ...]
#
# Seeds: the saved games in tests/corpus/saves, the scripts in
# tests/corpus/input, and for content one seed a content file (its index in
# two bytes, then its text), written by the target itself. New inputs the fuzzer finds interesting go to
# build/fuzz/corpus/<target>; an input that breaks a check or crashes is
# written to build/fuzz/findings/ and the script fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
shift || true
subjects=("$@")
[ ${#subjects[@]} -gt 0 ] || subjects=(save content input_script)
command -v clang++ >/dev/null || { echo "fuzz: clang++ is not installed (apt-get install clang libclang-rt-dev)" >&2; exit 2; }

CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_FUZZERS=ON \
    -DOSTREL_BENCHMARKS=OFF >/dev/null
targets=()
for s in "${subjects[@]}"; do targets+=("fuzz_$s"); done
cmake --build build/fuzz -j"$(nproc)" --target "${targets[@]}"

mkdir -p build/fuzz/findings
for s in "${subjects[@]}"; do
    corpus=build/fuzz/corpus/$s seeds=build/fuzz/seeds/$s
    mkdir -p "$corpus" "$seeds"
    case "$s" in
        save) cp tests/corpus/saves/*.json "$seeds/" ;;
        input_script) cp tests/corpus/input/*.json "$seeds/" ;;
        content) OSTREL_FUZZ_SEEDS=$seeds build/fuzz/fuzz_content -runs=0 >/dev/null 2>&1 ;;
    esac
    echo "fuzz: $s for $seconds s"
    ASAN_OPTIONS=detect_leaks=1 \
        "build/fuzz/fuzz_$s" "$corpus" "$seeds" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
        -artifact_prefix=build/fuzz/findings/"$s"- -print_final_stats=1 2>&1 | tail -12
done
