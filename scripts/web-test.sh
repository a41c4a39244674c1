#!/usr/bin/env bash
# Builds the web build (scripts/web.sh --build-only) and runs the browser tests of tests/web in headless
# Chromium with software WebGL, through puppeteer-core installed by npm into tests/web/node_modules.
# The first test compares with the native game, so the native build (build/piecewise) comes first.
# Usage: scripts/web-test.sh   (PW_NATIVE=path to another native binary; PW_WEB_SHOTS=DIR keeps screenshots)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/web.sh" --build-only
for p in chromium npm; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' && ! command -v "$p" >/dev/null; then
    sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "$p"
  fi
done
(cd "$root/tests/web" && npm ci --silent --no-audit --no-fund >/dev/null)
native=${PW_NATIVE:-$root/build/piecewise}
[ -x "$native" ] || { echo "web-test.sh: no native game at $native (build it first)" >&2; exit 1; }
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build-web" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null' EXIT
for _ in $(seq 50); do python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break; sleep 0.1; done
cd "$root/tests/web"
PW_WEB_URL="http://127.0.0.1:$port/index.html" PW_NATIVE="$native" node --test --test-reporter=spec browser.test.js playable.test.js
