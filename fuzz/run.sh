#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time: run.sh BUILD SECONDS
# The targets run side by side, FUZZ_JOBS at a time (default: one per processor), each for SECONDS.
# Seeds: whatever each fuzz/*_seeds.py writes into BUILD/seeds/<target>/. The growing corpus is
# kept in BUILD/corpus/<target>/ between runs; a crashing input lands in BUILD/crashes/.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"
seconds="$2"
jobs="${FUZZ_JOBS:-$(nproc)}"
mkdir -p "$build/seeds" "$build/corpus" "$build/crashes" "$build/fuzz-status"
# A seed writer that fails ends the run: the targets would start from fewer seeds unnoticed.
for gen in "$here"/*_seeds.py; do
    [ -e "$gen" ] || continue
    /usr/bin/python3 "$gen" "$build/seeds" || { echo "fuzz: $gen failed" >&2; exit 1; }
done

# One target: its log in BUILD/<name>.log, its exit status in BUILD/fuzz-status/<name>.
fuzz_one() {
    local name="$1" exe="$build/fuzz/$1"
    "$exe" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$name-" "$build/corpus/$name" "$build/seeds/$name" \
        >"$build/$name.log" 2>&1
    echo $? >"$build/fuzz-status/$name"
}

names=()
failed=()
echo "fuzz: each target ${seconds}s, ${jobs} at a time"
for src in "$here"/*_fuzz.cpp; do
    name="$(basename "$src" .cpp)"
    rm -f "$build/fuzz-status/$name"
    if [ ! -x "$build/fuzz/$name" ]; then
        echo "fuzz: $name was not built" >&2
        failed+=("$name")
        continue
    fi
    mkdir -p "$build/corpus/$name" "$build/seeds/$name"
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n
    done
    fuzz_one "$name" &
    names+=("$name")
done
wait

for name in "${names[@]}"; do
    status="$(cat "$build/fuzz-status/$name" 2>/dev/null || echo lost)"
    if [ "$status" != 0 ]; then
        echo "=== $name: failed" >&2
        tail -n 60 "$build/$name.log" >&2
        failed+=("$name")
    else
        echo "=== $name: $(grep -E '^stat::number_of_executed_units' "$build/$name.log" || true)"
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: failed: ${failed[*]} (inputs in $build/crashes/)" >&2
    exit 1
fi
echo "fuzz: every target ran ${seconds}s without a finding"
