#!/usr/bin/env bash
# The print preview's memory: Ctrl+P's preview in the window and the preview dialog alone for
# 2,200 and 33,000 labels, against Qt's QPrintPreviewDialog (the peer, which records every page
# before it shows the first) on 22 and 220 labels, and Qt's preview of 2,200 labels under a 6 GiB
# address-space limit. Interleaved rounds on pinned cores; prints every run and the medians.
#
#   bench/run-preview-bench.sh [BUILD_DIR]     (default build-bench/ in the source tree)
#
# Environment: BENCH_CPUS (default 0,1), BENCH_ROUNDS (default 3).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
src=$(dirname "$here")
build=${1:-$src/build-bench}
cpus=${BENCH_CPUS:-0,1}
rounds=${BENCH_ROUNDS:-3}

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZENTAVO_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$build" --target zentavo_previewbench -j"$(($(nproc) < 5 ? $(nproc) : 5))" >/dev/null
bench=$build/bench/zentavo_previewbench
export QT_QPA_PLATFORM=offscreen

# mode devices: 200 devices of 10 ports are 2,200 labels, 3,000 are 33,000.
cases=("window 200" "window 3000" "dialog 20" "dialog 200" "dialog 3000" "qt 2" "qt 20")
results=$(mktemp)
trap 'rm -f "$results"' EXIT
echo "print preview memory: $rounds rounds on cores $cpus"
for round in $(seq 1 "$rounds"); do
    n=${#cases[@]}
    for i in $(seq 0 $((n - 1))); do
        c=${cases[$(((i + round - 1) % n))]}
        # shellcheck disable=SC2086
        taskset -c "$cpus" "$bench" $c 2>/dev/null | tee -a "$results"
    done
done

median() { # case labels field
    grep "^case=$1 labels=$2 " "$results" | tr ' ' '\n' | sed -n "s/^$3=//p" | sort -g |
        awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
echo
printf '%-16s %7s %9s %9s %10s %10s\n' case labels open_ms walk_ms peak_MiB added_MiB
for c in "preview-window 2200" "preview-window 33000" "preview-dialog 220" "preview-dialog 2200" "preview-dialog 33000" \
    "preview-qt 22" "preview-qt 220"; do
    set -- $c
    printf '%-16s %7s %9s %9s %10s %10s\n' "$1" "$2" "$(median "$1" "$2" open_ms)" "$(median "$1" "$2" walk_ms)" \
        "$(median "$1" "$2" peak_MiB)" "$(median "$1" "$2" added_MiB)"
done
ours=$(median preview-dialog 220 added_MiB)
peer=$(median preview-qt 220 added_MiB)
awk -v o="$ours" -v p="$peer" 'BEGIN { printf "\n220 labels: Qt'"'"'s preview takes %.1f x the memory the preview dialog adds\n", p / o }'
flat=$(awk -v a="$(median preview-window 2200 added_MiB)" -v b="$(median preview-window 33000 added_MiB)" \
    'BEGIN { printf "%.2f", b / a }')
echo "Ctrl+P: 33,000 labels add $flat x what 2,200 add"

# The peer on 2,200 labels needs some 15 GB: under a 6 GiB limit it cannot finish.
echo
echo "Qt's preview of 2,200 labels under a 6 GiB address-space limit:"
# (the shell's own note that the run was aborted goes with the run's words, into the file)
if { taskset -c "$cpus" prlimit --as=$((6 << 30)) "$bench" qt 200 >/dev/null 2>"$results.err"; } 2>>"$results.err"; then
    echo "  finished"
else
    echo "  failed: $(grep -v -e propagateSize -e Aborted "$results.err" | tail -1)"
fi
rm -f "$results.err"
