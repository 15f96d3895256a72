#!/usr/bin/env bash
# Takes the gallery of the game's screenshots into a folder, each in a real
# window under a virtual display, on the game's own content:
#
#   tools/gallery.sh [--build build/release] [--seconds 5] OUT
#
# OUT gets one PNG a moment and gallery.md, the list of what each shows:
# the menu; each world's first and last stage in play, the bot steering; the
# evolution map of each world; a fight; a team following; a prop breaking;
# the completed and the defeat screens. Each run's log sits beside its picture.
set -euo pipefail

build=build/release
seconds=5
size=540x1170
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        --window) size=$2; shift 2 ;;
        -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
        -*) echo "gallery: unknown flag '$1' (see --help)" >&2; exit 2 ;;
        *) break ;;
    esac
done
[ $# -eq 1 ] || { echo "usage: tools/gallery.sh [--build DIR] [--seconds S] OUT" >&2; exit 2; }
out=$1
root=$(cd "$(dirname "$0")/.." && pwd)
content="$root/content"
for tool in ostrel gallery_shot; do
    [ -x "$build/$tool" ] || { echo "gallery: no $build/$tool; build first (./ostrel.sh build)" >&2; exit 2; }
done
command -v xvfb-run >/dev/null || { echo "gallery: xvfb-run is not installed" >&2; exit 2; }
mkdir -p "$out"
: >"$out/gallery.md"

# shot NAME "what it shows" EXTRA_SECONDS|=SECONDS BINARY ARGS...
shot() {
    local name=$1 what=$2 wait binary=$4
    if [[ $3 == =* ]]; then wait=${3#=}; else wait=$(( seconds + $3 )); fi
    shift 4
    local png="$out/$name.png" log="$out/$name.log"
    rm -f "$png"
    # Two servers started at one moment may pick the same display: try twice.
    for _ in 1 2; do
        if ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" xvfb-run -a -s "-screen 0 1280x1024x24" \
            "$build/$binary" "$@" --content "$content" --window "$size" --seconds "$wait" \
            --screenshot "$png" >"$log" 2>&1 && [ -s "$png" ]; then
            echo "- \`$name.png\`: $what" >>"$out/gallery.md"
            echo "gallery: $name"
            return 0
        fi
    done
    echo "gallery: $name failed; see $log" >&2
    return 1
}

shot menu "the menu with the world cards" 0 gallery_shot menu
for file in "$content"/worlds/*.json; do
    world="worlds/$(basename "$file" .json)"
    name=$(basename "$file" .json)
    shot "${name}_first_stage" "$world, its first stage in play (the bot steers)" 0 gallery_shot stage "$world" 0 --bot
    shot "${name}_last_stage" "$world, its last stage in play (the bot steers)" 0 gallery_shot stage "$world" last --bot
    shot "${name}_map" "$world, the evolution map after its first stage" 4 gallery_shot map "$world"
done
shot fight "a fight: creatures with health bars and level texts" 0 ostrel --demo fight
shot team "a team of three foxes following the wolf in formation" =2.5 ostrel --demo team
shot demolition "the wolf smashing a crate into falling fragments" =3.6 ostrel --demo team
shot completed "the completed screen over the map" 0 gallery_shot completed
shot defeated "the defeat screen" 0 gallery_shot defeated
echo "gallery: $(grep -c '^- ' "$out/gallery.md") pictures in $out (see gallery.md)"
