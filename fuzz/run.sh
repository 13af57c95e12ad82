#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time: run.sh BUILD SECONDS
# Seeds: whatever each fuzz/*_seeds.py writes into BUILD/seeds/<target>/. The growing corpus is
# kept in BUILD/corpus/<target>/ between runs; a crashing input lands in BUILD/crashes/.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"
seconds="$2"
mkdir -p "$build/seeds" "$build/corpus" "$build/crashes"
for gen in "$here"/*_seeds.py; do
    [ -e "$gen" ] && /usr/bin/python3 "$gen" "$build/seeds"
done
failed=()
for src in "$here"/*_fuzz.cpp; do
    name="$(basename "$src" .cpp)"
    exe="$build/fuzz/$name"
    if [ ! -x "$exe" ]; then
        echo "fuzz: $name was not built" >&2
        failed+=("$name")
        continue
    fi
    mkdir -p "$build/corpus/$name" "$build/seeds/$name"
    echo "=== $name (${seconds}s)"
    if ! "$exe" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$name-" "$build/corpus/$name" "$build/seeds/$name" \
        >"$build/$name.log" 2>&1; then
        tail -n 60 "$build/$name.log" >&2
        failed+=("$name")
    else
        grep -E '^stat::number_of_executed_units' "$build/$name.log" || true
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: failed: ${failed[*]} (inputs in $build/crashes/)" >&2
    exit 1
fi
echo "fuzz: every target ran ${seconds}s without a finding"
