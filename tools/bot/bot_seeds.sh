#!/bin/sh
# Plays the first world with the autoplay bot for a row of seeds and prints
# one summary line a seed: the table for balancing the world's stages.
#   tools/bot/bot_seeds.sh [BINARY] [SEEDS] [SECONDS]
# defaults: build/release/ostrel, 20 seeds (1..20), 600 s of game time each.
set -eu
binary=${1:-build/release/ostrel}
seeds=${2:-20}
seconds=${3:-600}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '| seed | summary |\n|---|---|\n'
seed=1
while [ "$seed" -le "$seeds" ]; do
    line=$("$binary" --headless --bot --seed "$seed" --seconds "$seconds" --data-dir "$scratch/$seed" 2>&1 |
        sed -n 's/^Bot: //p')
    printf '| %s | %s |\n' "$seed" "${line:-no summary (the run failed)}"
    seed=$((seed + 1))
done
