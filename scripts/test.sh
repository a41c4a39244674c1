#!/usr/bin/env bash
# Builds and runs the tests. Usage: scripts/test.sh [--sanitize | --ci]
#   (none)       the native build (build/) and every test, then the web build and its browser tests
#   --sanitize   the whole suite under ASan+UBSan with Clang (build-fuzz/, shared with scripts/fuzz.sh)
#   --ci         every stage below in turn, each timed (what .ci/run runs)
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
    "") native_tests; "$root/scripts/web-test.sh" ;;
    --sanitize) sanitized_tests ;;
    --ci)
        stage native_tests -DPW_DEBUG_INFO=OFF
        stage "$root/scripts/web-test.sh"
        stage sanitized_tests
        stage "$root/scripts/fuzz.sh" 30
        ;;
    *) echo "usage: scripts/test.sh [--sanitize | --ci]" >&2; exit 2 ;;
esac
