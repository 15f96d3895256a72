#!/bin/sh
# Plays a world with the autoplay bot for a row of seeds and prints one
# summary line a seed: the table for balancing the world's stages.
#   tools/bot/bot_seeds.sh [BINARY] [SEEDS] [SECONDS] [WORLD]
# defaults: build/release/ostrel, 20 seeds (1..20), 600 s of game time each,
# world 0 (the first). A later world starts from a save that has it open and
# centred on the menu, where the bot taps it.
set -eu
binary=${1:-build/release/ostrel}
seeds=${2:-20}
seconds=${3:-600}
world=${4:-0}
case $world in
    ''|*[!0-9]*) echo "bot_seeds.sh: WORLD must be a world number, got '$world'" >&2; exit 2 ;;
esac
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '| seed | summary |\n|---|---|\n'
seed=1
while [ "$seed" -le "$seeds" ]; do
    if [ "$world" -gt 0 ]; then
        mkdir -p "$scratch/$seed"
        printf '{"saveKey": "{\\"IsFirstLaunch\\": false, \\"World\\": %s, \\"LastWorld\\": %s}"}\n' \
            "$world" "$world" >"$scratch/$seed/prefs.json"
    fi
    line=$("$binary" --headless --bot --seed "$seed" --seconds "$seconds" --data-dir "$scratch/$seed" 2>&1 |
        sed -n 's/^Bot: //p')
    printf '| %s | %s |\n' "$seed" "${line:-no summary (the run failed)}"
    seed=$((seed + 1))
done
