#!/usr/bin/env bash
# Lets the autoplay bot play run after run until the time is up, and fails on
# the first run that ends badly: a non-zero exit, anything on the error stream
# (the game's error lines, sanitizer reports), or a save the next run cannot
# read. Runs alternate between a fresh data folder and the one the previous
# run left, so first starts, resumed saves, stage ends, the map and retries
# all come round. Meant for the sanitizer build:
#
#   tools/soak.sh --game build/sanitize/ostrel --minutes 60
#
# Prints one line a run and a summary; the folder of a failed run is kept.
set -euo pipefail

game=build/sanitize/ostrel
content=content
minutes=60
run_seconds=900
out=${TMPDIR:-/tmp}/ostrel-soak
while [ $# -gt 0 ]; do
    case "$1" in
        --game) game=$2; shift 2 ;;
        --content) content=$2; shift 2 ;;
        --minutes) minutes=$2; shift 2 ;;
        --run-seconds) run_seconds=$2; shift 2 ;;
        --out) out=$2; shift 2 ;;
        -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
        *) echo "soak: unknown argument '$1' (see --help)" >&2; exit 2 ;;
    esac
done
[ -x "$game" ] || { echo "soak: no game at '$game'" >&2; exit 2; }

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

rm -rf "$out"
mkdir -p "$out"
deadline=$(( $(date +%s) + minutes * 60 ))
runs=0 stages=0 deaths=0 simulated=0
data="$out/data"
while [ "$(date +%s)" -lt "$deadline" ]; do
    runs=$((runs + 1))
    seed=$(( (runs * 7919 + 17) % 100000 ))
    # Every third run starts from nothing; the others carry the save on.
    if [ $((runs % 3)) -eq 1 ]; then rm -rf "$data"; fi
    mkdir -p "$data"
    log="$out/run$runs"
    start=$(date +%s)
    set +e
    "$game" --headless --bot --seed "$seed" --seconds "$run_seconds" \
        --content "$content" --data-dir "$data" >"$log.out" 2>"$log.err"
    code=$?
    set -e
    summary=$(grep '^Bot:' "$log.out" | tail -1 || true)
    echo "run $runs seed $seed: exit $code, $(( $(date +%s) - start )) s wall; ${summary:-no summary}"
    if [ "$code" -ne 0 ] || [ -s "$log.err" ] || [ -z "$summary" ]; then
        echo "soak: run $runs failed; its log and data folder are in $out" >&2
        head -40 "$log.err" >&2
        cp -r "$data" "$out/data-failed"
        exit 1
    fi
    done_now=$(sed -n 's/^Bot: stages completed \([0-9]*\).*/\1/p' <<<"$summary")
    died_now=$(sed -n 's/.*deaths \([0-9]*\).*/\1/p' <<<"$summary")
    stages=$((stages + ${done_now:-0}))
    deaths=$((deaths + ${died_now:-0}))
    simulated=$((simulated + run_seconds))
    rm -f "$log.out" "$log.err"
done
echo "soak: $runs runs, $simulated simulated seconds, $stages stages completed, $deaths deaths, no failure"
