#!/usr/bin/env bash
# Builds build-fuzz/: the whole project with Clang, ASan+UBSan and libFuzzer's coverage hooks, and the
# fuzz targets of tests/fuzz/. scripts/test.sh --sanitize runs its tests, scripts/fuzz.sh its targets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
CC=clang CXX=clang++ "$root/scripts/setup.sh" "$root/build-fuzz" -DPW_FUZZ=ON
