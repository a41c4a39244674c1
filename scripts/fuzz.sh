#!/usr/bin/env bash
# Builds the fuzz targets (scripts/sanitized-build.sh) and runs each for SECONDS (default 60) from its
# seed corpus and dictionary, printing "fuzz NAME: N executions, 0 crashes" for each. A crash, a
# timeout, a leak or an out-of-memory exits non-zero and leaves the reproducer in build-fuzz/crashes/
# (replay it: build-fuzz/fuzz_NAME build-fuzz/crashes/NAME-...). FUZZ_JOBS targets run at once (2).
# Usage: scripts/fuzz.sh [SECONDS [NAME...]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))
build=$root/build-fuzz
"$root/scripts/sanitized-build.sh"
. "$root/scripts/sanitizers.env"
names=("$@")
[ ${#names[@]} -gt 0 ] || names=($(cd "$root/tests/fuzz" && ls *.cpp | sed 's/\.cpp$//'))
mkdir -p "$build/crashes" "$build/logs"

# Runs one target; its corpus grows in build-fuzz/corpus/NAME, the repository's seeds stay as they are.
run() {
    local name=$1 corpus=$build/corpus/$1 dict=$root/tests/fuzz/dict/$1.dict args=()
    mkdir -p "$corpus"
    [ -f "$dict" ] && args+=(-dict="$dict")
    "$build/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$build/crashes/$name-" "${args[@]}" \
        "$corpus" "$root/tests/fuzz/corpus/$name" >"$build/logs/$name.log" 2>&1
}

# Prints the target's line; false when it found a fault.
report() {
    local name=$1 status=$2 log=$build/logs/$1.log runs
    runs=$(awk '/^stat::number_of_executed_units:/ { print $2 }' "$log")
    if [ "$status" -eq 0 ]; then
        echo "fuzz $name: ${runs:-0} executions, 0 crashes"
        return 0
    fi
    local artifact
    artifact=$(grep -o "Test unit written to [^ ]*" "$log" | tail -n 1 | sed 's/Test unit written to //')
    echo "fuzz $name: ${runs:-?} executions, 1 crash (exit $status): ${artifact:-see $log}"
    grep -m 3 -E "ERROR: |runtime error|SUMMARY" "$log" | sed 's/^/    /'
    return 1
}

failed=0
pending=("${names[@]}")
while [ ${#pending[@]} -gt 0 ]; do
    batch=("${pending[@]:0:${FUZZ_JOBS:-2}}")
    pending=("${pending[@]:${#batch[@]}}")
    pids=()
    for name in "${batch[@]}"; do run "$name" & pids+=($!); done
    for i in "${!batch[@]}"; do
        status=0; wait "${pids[$i]}" || status=$?
        report "${batch[$i]}" "$status" || failed=1
    done
done
exit $failed
