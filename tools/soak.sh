#!/usr/bin/env bash
# Lets the autoplay bot play for a long stretch of game time and fails on the
# first run that ends badly: a non-zero exit, anything on the error stream
# (the game's error lines, sanitizer and leak reports), no bot summary, or
# resident memory that keeps growing once the run has warmed up. Meant for the
# sanitizer build:
#
#   tools/soak.sh --game build/sanitize/ostrel --seconds 3600
#   tools/soak.sh --runs 6 --seconds 900     # six runs, alternating a fresh
#                                            # data folder and the last save
#
# Prints one line a run (exit, wall time, memory after the first tenth of the
# run and at its end, the bot's summary) and a total; a failed run's logs and
# data folder are kept.
set -euo pipefail

game=build/sanitize/ostrel
content=content
seconds=3600
runs=1
growth_mib=32
out=${TMPDIR:-/tmp}/ostrel-soak
while [ $# -gt 0 ]; do
    case "$1" in
        --game) game=$2; shift 2 ;;
        --content) content=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --memory-growth-mib) growth_mib=$2; shift 2 ;;
        --out) out=$2; shift 2 ;;
        -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
        *) echo "soak: unknown argument '$1' (see --help)" >&2; exit 2 ;;
    esac
done
[ -x "$game" ] || { echo "soak: no game at '$game'" >&2; exit 2; }

# A small quarantine keeps the sanitizer's own memory from reading as growth.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:quarantine_size_mb=16}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || true; }

rm -rf "$out"
mkdir -p "$out"
data="$out/data"
stages=0 deaths=0
for run in $(seq 1 "$runs"); do
    seed=$(( (run * 7919 + 17) % 100000 ))
    # Odd runs start from nothing; even ones carry the last run's save on.
    if [ $((run % 2)) -eq 1 ]; then rm -rf "$data"; fi
    mkdir -p "$data"
    log="$out/run$run"
    start=$(date +%s)
    "$game" --headless --bot --seed "$seed" --seconds "$seconds" \
        --content "$content" --data-dir "$data" >"$log.out" 2>"$log.err" &
    pid=$!
    : >"$log.rss"
    while kill -0 "$pid" 2>/dev/null; do
        r=$(rss_kib "$pid"); [ -n "$r" ] && echo "$r" >>"$log.rss"
        sleep 2
    done
    set +e; wait "$pid"; code=$?; set -e
    samples=$(wc -l <"$log.rss")
    # Warmed up: a tenth of the run in, and at least 30 s (or half a short run).
    at=$(( samples / 10 )); floor=$(( samples / 2 < 15 ? samples / 2 : 15 ))
    [ "$at" -lt "$floor" ] && at=$floor
    warm=$(sed -n "$(( at + 1 ))p" "$log.rss"); warm=${warm:-0}
    last=$(tail -1 "$log.rss" 2>/dev/null); last=${last:-0}
    summary=$(grep '^Bot:' "$log.out" | tail -1 || true)
    echo "run $run seed $seed: exit $code, $(( $(date +%s) - start )) s wall," \
         "memory $((warm / 1024)) MiB after warm-up, $((last / 1024)) MiB at the end; ${summary:-no summary}"
    grown=$(( (last - warm) / 1024 ))
    if [ "$code" -ne 0 ] || [ -s "$log.err" ] || [ -z "$summary" ] || [ "$grown" -gt "$growth_mib" ]; then
        echo "soak: run $run failed (exit $code, memory grew $grown MiB); logs and data are in $out" >&2
        head -40 "$log.err" >&2
        cp -r "$data" "$out/data-failed"
        exit 1
    fi
    done_now=$(sed -n 's/^Bot: stages completed \([0-9]*\).*/\1/p' <<<"$summary")
    died_now=$(sed -n 's/.*deaths \([0-9]*\).*/\1/p' <<<"$summary")
    stages=$((stages + ${done_now:-0}))
    deaths=$((deaths + ${died_now:-0}))
    rm -f "$log.out" "$log.err" "$log.rss"
done
echo "soak: $runs run(s) of $seconds s of game time, $stages stages completed, $deaths deaths, no error line, no leak report, memory flat"
