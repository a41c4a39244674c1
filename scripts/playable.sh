#!/usr/bin/env bash
# Writes the playable ad: one self-contained HTML file (default build-web/playable.html) with the game's
# code, its WebAssembly and the data the ad plays, from the web build (built first when build-web/ has
# none with the playable in it). Usage:
#   scripts/playable.sh [--levels IDS] [--store-url URL] [--seconds N] [--out FILE]
#     --levels IDS     level ids in play order, e.g. 2,3 (default: the first two of the level order)
#     --store-url URL  what the end card's PlayButton opens (default: Playable/PlayableSettings.json's)
#     --seconds N      play time before the end card at the latest (default 40)
# Installs what is missing first: fontTools (fonts cut to the characters shown) and ffmpeg (sounds as Ogg).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
web=$root/build-web
out=$web/playable.html
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --levels|--store-url|--seconds)
      [ $# -ge 2 ] || { echo "playable.sh: $1 needs a value" >&2; exit 2; }
      args+=("$1" "$2"); shift 2 ;;
    --out)
      [ $# -ge 2 ] || { echo "playable.sh: --out needs a file" >&2; exit 2; }
      out=$2; shift 2 ;;
    -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "playable.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

wanted=(python3 python3-fonttools ffmpeg)
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi

if ! grep -qs '_pw_playable_set_viewable' "$web/game.js" || [ ! -f "$web/game.wasm" ] || [ ! -f "$web/game.data" ]; then
  echo "building the web build first"
  "$root/scripts/web.sh" --build-only
fi
# Debian's own Python, which sees the Debian packages (fontTools) installed above.
py=/usr/bin/python3
[ -x "$py" ] || py=python3
"$py" "$root/web/playable/pack.py" --web "$web" --out "$out" "${args[@]}"
