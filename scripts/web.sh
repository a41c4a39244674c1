#!/usr/bin/env bash
# Builds the web build into build-web/ and serves it on http://127.0.0.1:8080/ (--build-only: only builds).
# Installs what is missing first: Debian's emscripten (offline, no ports) and node-acorn, and mbed TLS's
# source from Debian's source package (the cipher's MD5, Triple DES and Base64 for the browser), fetched
# once into .web-deps/ through an apt configuration of this script's own with a deb-src entry.
#
# Output layout (build-web/, everything a static server needs; the playable exporter packs it):
#   index.html   the page: canvas, download progress bar, query -> options, window.piecewise;
#                it loads piecewise.js
#   piecewise.js the page's glue (web/piecewise.js): sets up Module, then loads game.js
#   game.js      emscripten's loader and runtime; it fetches game.wasm and game.data (same folder)
#   game.wasm    the game compiled to WebAssembly
#   game.data    the assets folder and the DejaVu fonts, mounted at /assets before main starts
#   legal/       a copy of web/legal/ (terms and privacy pages)
# Intermediate files go to build-web-obj/ (not served).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
serve=1
for a in "$@"; do
  case "$a" in
    --build-only) serve=0 ;;
    -h|--help) sed -n '2,3p' "$0" | sed 's/^# //'; exit 0 ;;
    *) echo "web.sh: unknown option $a" >&2; exit 2 ;;
  esac
done
out=$root/build-web
obj=$root/build-web-obj
deps=$root/.web-deps
sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"

wanted=(emscripten node-acorn dpkg-dev python3 fonts-dejavu-core libstb-dev nlohmann-json3-dev cmake ccache)
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi

# mbed TLS from Debian's source package, kept between builds.
mbed=$deps/mbedtls
if [ ! -f "$mbed/library/des.c" ]; then
  apt=$deps/apt
  mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$deps/src"
  echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt/sources.list"
  cat >"$apt/apt.conf" <<EOF
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/none";
Dir::State::Lists "$apt/lists";
Dir::Cache::Archives "$apt/archives";
APT::Sandbox::User "root";
EOF
  export APT_CONFIG=$apt/apt.conf
  apt-get update -q >/dev/null
  (cd "$deps/src" && apt-get source -q --download-only mbedtls >/dev/null)
  unset APT_CONFIG
  rm -rf "$mbed"
  dsc=$(ls "$deps"/src/mbedtls_*.dsc | head -n 1)
  dpkg-source -x --no-check "$dsc" "$mbed" >/dev/null
fi

# Header-only Debian libraries for em++, through a folder of their own (never -I/usr/include).
inc=$obj/include
mkdir -p "$inc"
ln -sfn /usr/include/nlohmann "$inc/nlohmann"
ln -sfn /usr/include/stb "$inc/stb"

export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$root" -B "$obj" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DPW_WEB_INCLUDE="$inc" -DPW_MBEDTLS_DIR="$mbed" -DPW_WEB_OUT="$obj/out" >/dev/null
cmake --build "$obj" -j"${WEB_JOBS:-$(nproc)}"

rm -rf "$out"
mkdir -p "$out/legal"
cp "$obj/out/game.js" "$obj/out/game.wasm" "$obj/out/game.data" "$out/"
cp "$root/web/index.html" "$root/web/piecewise.js" "$out/"
if [ -d "$root/web/legal" ]; then cp -R "$root/web/legal/." "$out/legal/"; fi
echo "web build: $out"
if [ $serve -eq 1 ]; then
  echo "serving http://127.0.0.1:8080/ (Ctrl-C stops)"
  exec python3 -m http.server 8080 --bind 127.0.0.1 --directory "$out"
fi
