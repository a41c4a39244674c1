#!/usr/bin/env bash
# Soak test: the game autoplays headless (no trace) for HOURS of wall-clock time while its resident
# memory is sampled once a minute; prints one line a sample and a summary with the growth per hour.
# Usage: scripts/soak.sh HOURS [BUILD_DIR]   (HOURS may be a fraction; default build folder: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
hours=${1:?usage: scripts/soak.sh HOURS [BUILD_DIR]}
build=${2:-$root/build}
[ -x "$build/piecewise" ] || "$root/scripts/setup.sh" "$build"
work=$(mktemp -d)
trap 'kill "$game" 2>/dev/null || true; rm -rf "$work"' EXIT

"$build/piecewise" --headless --autoplay --levels 0 --seed 1 --store "$work/soak.sqlite" \
    >"$work/game.log" 2>&1 &
game=$!
end=$(( $(date +%s) + $(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 }') ))
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$game/status" 2>/dev/null; }
sleep 5  # start-up: fonts, assets and the first level
first=$(rss); start=$(date +%s); minute=0; last=$first
[ -n "$first" ] || { echo "soak: the game did not start"; tail -n 20 "$work/game.log"; exit 1; }
echo "soak minute 0: rss $first kB"
while [ "$(date +%s)" -lt "$end" ]; do
    sleep $(( end - $(date +%s) < 60 ? end - $(date +%s) : 60 ))
    minute=$(( minute + 1 ))
    now=$(rss)
    if [ -z "$now" ]; then
        echo "soak: the game stopped at minute $minute"; tail -n 20 "$work/game.log"; exit 1
    fi
    last=$now
    echo "soak minute $minute: rss $last kB"
done
levels=$(grep -c 'Game is started' "$work/game.log" || true)
awk -v a="$first" -v b="$last" -v s="$(( $(date +%s) - start ))" -v l="$levels" 'BEGIN {
    h = s / 3600; growth = (h > 0) ? (b - a) / 1024 / h : 0
    printf "soak: %.2f hours, %d levels started, rss %.1f MB at start, %.1f MB at end, %+.2f MB per hour\n",
        h, l, a / 1024, b / 1024, growth
}'
