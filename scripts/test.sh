#!/usr/bin/env bash
# Builds and runs the tests. Usage: scripts/test.sh [--native | --sanitize | --ci]
#   (none), --ci every stage below in turn, each timed (what .ci/run runs)
#   --native     the native build (build/, with debug information) and its tests only
#   --sanitize   the whole suite under ASan+UBSan with Clang (build-fuzz/, shared with scripts/fuzz.sh)
# TEST_JOBS tests run at once (default: the number of cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${TEST_JOBS:-$(nproc)}

# Options: cmake options of the native build (CI's leaves out debug information).
native_tests() {
    "$root/scripts/setup.sh" "$root/build" -DPW_DEBUG_INFO=ON "$@"
    (cd "$root/build" && ctest --output-on-failure -j"$jobs" --timeout 600)
}

sanitized_tests() {
    "$root/scripts/sanitized-build.sh"
    . "$root/scripts/sanitizers.env"
    (cd "$root/build-fuzz" && ctest --output-on-failure -j"$jobs" --timeout 900)
}

stage() {
    local start=$SECONDS
    echo "== stage: $*"
    "$@"
    echo "== stage done in $(( SECONDS - start )) s: $*"
}

case "${1:-}" in
    --native) native_tests ;;
    --sanitize) sanitized_tests ;;
    "" | --ci)
        stage native_tests -DPW_DEBUG_INFO=OFF
        stage "$root/scripts/web-test.sh"
        stage sanitized_tests
        stage "$root/scripts/fuzz.sh" 30
        ;;
    *) echo "usage: scripts/test.sh [--native | --sanitize | --ci]" >&2; exit 2 ;;
esac
