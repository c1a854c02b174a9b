#!/usr/bin/env bash
# The batch benchmark: zint, the plain floor and the window's batch cases, run in interleaved
# rounds on two pinned cores; prints every run, the medians and the ratios the targets are set in.
#
#   bench/run-bench.sh [--quick | --pairs N] [BUILD_DIR]
#
#   --quick     one round instead of five: a smoke run
#   --pairs N   only the read-back target, settled finer: N borderless runs, each between two zint
#               runs, and each against the mean of its two neighbours
#   --cores N   pin to N cores from BENCH_FIRST_CORE on (default 0) instead of BENCH_CPUS
#   --sweep     only the scaling table: the borderless batch with read-back and zint (one process
#               per core, each on its share of the code texts) for 200, 2,000 and 20,000 devices on
#               1, 2, 4 and 8 cores (SWEEP_CORES, SWEEP_DEVICES and SWEEP_RUNS, default 1, change them)
#   --limits    only the list box's limit: the largest list-only batch the window accepts, whole
#               and cancelled after 5 s, and one device more (refused), three runs each
#   BUILD_DIR   where to configure and build (default: build-bench/ in the source tree); an
#               existing build folder is reused as it is configured
#
# Environment: BENCH_CPUS (cores to pin to, default 0,1), BENCH_FIRST_CORE (for --cores and
# --sweep), BENCH_ROUNDS (default 5),
# BENCH_TIMEOUT (seconds one run may take, default 1800).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
src=$(dirname "$here")

rounds=${BENCH_ROUNDS:-5}
pairs=0
limits=false
sweep=false
expect_cores=false
first_core=${BENCH_FIRST_CORE:-0}
cpus=${BENCH_CPUS:-0,1}
run_timeout=${BENCH_TIMEOUT:-1800}
build=""
expect_pairs=false
for arg in "$@"; do
    if $expect_cores; then
        [[ "$arg" =~ ^[1-9][0-9]*$ ]] || { echo "run-bench.sh: --cores needs a count" >&2; exit 2; }
        cpus="$first_core-$((first_core + arg - 1))"
        expect_cores=false
        continue
    fi
    if $expect_pairs; then
        pairs=$arg
        expect_pairs=false
        [[ "$pairs" =~ ^[1-9][0-9]*$ ]] || { echo "run-bench.sh: --pairs needs a count" >&2; exit 2; }
        continue
    fi
    case "$arg" in
    --quick) rounds=1 ;;
    --limits) limits=true ;;
    --sweep) sweep=true ;;
    --cores) expect_cores=true ;;
    --pairs) expect_pairs=true ;;
    -h | --help)
        sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    -*)
        echo "run-bench.sh: unknown option $arg" >&2
        exit 2
        ;;
    *) build=$arg ;;
    esac
done
$expect_pairs && { echo "run-bench.sh: --pairs needs a count" >&2; exit 2; }
$expect_cores && { echo "run-bench.sh: --cores needs a count" >&2; exit 2; }
build=${build:-$src/build-bench}

die() {
    echo "run-bench.sh: $*" >&2
    exit 1
}

# The window benchmark drives the window with the tests' support library, which needs the test
# packages too.
bash "$src/scripts/setup-debian.sh" test bench
command -v zint >/dev/null || die "zint is missing (Debian package zint)"
command -v taskset >/dev/null || die "taskset is missing (Debian package util-linux)"

# Every picture of every run goes to the same file system, under one folder removed at the end.
work=$(mktemp -d "${TMPDIR:-/tmp}/zentavo-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Build, optimised, only the two benchmark programs (and what they link).
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZENTAVO_BUILD_BENCH=ON \
        -DZENTAVO_BUILD_TESTS=ON >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; die "configuring failed"; }
fi
cmake --build "$build" --target zentavo_bench zentavo_floor zentavo-batch -j"$(($(nproc) < 5 ? $(nproc) : 5))" >>"$work/build.log" 2>&1 ||
    { tail -40 "$work/build.log" >&2; die "the build failed"; }
bench=$build/bench/zentavo_bench
floor=$build/bench/zentavo_floor
cli=$build/cli/zentavo-batch

export TMPDIR=$work
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
results=$work/results.txt
: >"$results"

codes=$work/codes.txt
"$bench" codes >"$codes" 2>/dev/null
labels=$(wc -l <"$codes")
[ "$labels" -gt 0 ] || die "no code texts"

pinned() {
    timeout "$run_timeout" taskset -c "$cpus" "$@"
}

# zint's own batch mode: one QR symbol (error correction L) per line as PNG, 9 pixels per module
# like the label's 280 x 280 symbol area holds them.
zint_args=(--batch --barcode=QRCODE --secure=1 --scale=4.5 --filetype=PNG)
run_zint() {
    local out=$work/zint
    rm -rf "$out"
    mkdir -p "$out"
    local times TIMEFORMAT='%R %U %S'
    times=$({ time pinned zint "${zint_args[@]}" --output="$out/~~~~~.png" --input="$codes" \
        >"$work/zint.log" 2>&1; } 2>&1) || die "zint failed: $(tail -3 "$work/zint.log")"
    local files
    files=$(find "$out" -name '*.png' | wc -l)
    [ "$files" -eq "$labels" ] || die "zint wrote $files files for $labels code texts"
    echo "$times" | awk -v n="$files" '{ printf "case=zint labels=%d labels_per_s=%.1f wall_s=%.3f cpu_s=%.3f\n",
                                          n, n / $1, $1, $2 + $3 }'
}

# The command line on the picture cases' batch (the form's defaults with 200 devices: 2,200
# borderless labels, read back), timed as a whole process, start-up included, as a script sees it.
run_cli() {
    local out=$work/cli
    rm -rf "$out"
    mkdir -p "$out"
    local times TIMEFORMAT='%R %U %S'
    # Every run issues the same numbers: each gets a record of its own, as the window's case does.
    rm -f "$work/cli-registry.sqlite"
    times=$({ time pinned "$cli" --devices "$cli_devices" --out "$out" --quiet \
        --registry "$work/cli-registry.sqlite" >"$work/cli.log" 2>&1; } 2>&1) ||
        die "zentavo-batch failed: $(tail -3 "$work/cli.log")"
    local files
    files=$(find "$out" -name '*.jpg' | wc -l)
    [ "$files" -eq "$labels" ] || die "zentavo-batch wrote $files pictures for $labels code texts"
    echo "$times" | awk -v n="$files" '{ printf "case=cli labels=%d labels_per_s=%.1f wall_s=%.3f cpu_s=%.3f\n",
                                          n, n / $1, $1, $2 + $3 }'
}
cli_devices=200

run_floor() {
    pinned "$floor" 2>"$work/floor.log" || die "the floor failed: $(tail -3 "$work/floor.log")"
}

run_case() {
    pinned "$bench" "$1" 2>"$work/$1.log" || die "case $1 failed: $(grep -v '^"' "$work/$1.log" | tail -3)"
}

png_width() {
    # A PNG's width: the big-endian 32 bits at offset 16 of its IHDR chunk.
    od -An -tu1 -j16 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'
}

cases=(zint floor borderless borderless-noverify borderless-noprogress borderless-progressnow framed framed-noverify
    list settext cli)
# The labels for the printer in the same session as the pictures: the same 2,200 labels as a PDF.
cases+=(pdf-borderless pdf-framed pdf-sheet)

if [ "$pairs" -gt 0 ]; then
    echo "zentavo batch benchmark: $pairs borderless runs between zint runs on cores $cpus, QPA platform $QT_QPA_PLATFORM"
elif ! $sweep && ! $limits; then
    echo "zentavo batch benchmark: $rounds round(s) on cores $cpus, QPA platform $QT_QPA_PLATFORM"
fi
revision=$(git -C "$src" describe --always --dirty 2>/dev/null || echo unknown)
echo "tree: $revision; host: $(nproc) cores visible, load average $(cut -d' ' -f1-3 /proc/loadavg), $(zint --version | head -1)"
echo "code texts: $labels, e.g. $(head -1 "$codes")"
# The refusals a batch with pictures checks before its first file, on the picture cases' batch and
# on the largest batch the form accepts (milliseconds, median and slowest of seven).
checks=$(pinned "$bench" checks 2>"$work/checks.log") || die "the checks case failed: $(tail -3 "$work/checks.log")"
echo "start-of-batch checks: $checks"
run_any() {
    case "$1" in
    zint) run_zint ;;
    floor) run_floor ;;
    cli) run_cli ;;
    *) run_case "$1" ;;
    esac
}

# --sweep: throughput and processor time per label against cores and batch size, each batch next
# to zint on the same cores and code texts. zint has one thread: a user with a shell runs one zint
# per core, each on its share of the lines.
if $sweep; then
    sweep_cores=${SWEEP_CORES:-1 2 4 8}
    sweep_devices=${SWEEP_DEVICES:-200 2000 20000}
    sweep_runs=${SWEEP_RUNS:-1}
    echo "zentavo scaling sweep: cores $sweep_cores from core $first_core on, devices $sweep_devices, $sweep_runs run(s) each"
    zint_split() {
        # zint_split CORES CODES: one zint per core on its share; prints labels/s and CPU s
        local n=$1 input=$2 out=$work/zint-split
        rm -rf "$out" && mkdir -p "$out"
        split -n "l/$n" -d -a 2 "$input" "$out/part."
        local times TIMEFORMAT='%R %U %S'
        times=$({ time (
            for i in $(seq 0 $((n - 1))); do
                part=$(printf '%s/part.%02d' "$out" "$i")
                mkdir -p "$out/$i"
                timeout "$run_timeout" taskset -c "$((first_core + i))" zint "${zint_args[@]}" --output="$out/$i/~~~~~~.png" \
                    --input="$part" >/dev/null 2>&1 &
            done
            wait
        ); } 2>&1)
        local files
        files=$(find "$out" -name '*.png' | wc -l)
        [ "$files" -eq "$(wc -l <"$input")" ] || die "zint wrote $files files for $(wc -l <"$input") code texts"
        rm -rf "$out"
        echo "$times" | awk -v n="$files" '{ printf "labels=%d labels_per_s=%.1f cpu_s=%.3f\n", n, n / $1, $2 + $3 }'
    }
    field() { tr ' ' '\n' | sed -n "s/^$1=//p"; }
    sweep_results=$work/sweep.txt
    : >"$sweep_results"
    for devices in $sweep_devices; do
        input=$work/codes-$devices.txt
        ZENTAVO_BENCH_DEVICES=$devices "$bench" codes >"$input" 2>/dev/null
        for n in $sweep_cores; do
            for run in $(seq 1 "$sweep_runs"); do
                sync
                z=$(zint_split "$n" "$input")
                sync
                b=$(ZENTAVO_BENCH_DEVICES=$devices timeout "$run_timeout" taskset -c "$first_core-$((first_core + n - 1))" "$bench" borderless \
                    2>"$work/sweep.log") || die "the borderless batch failed: $(grep -v '^"' "$work/sweep.log" | tail -3)"
                line="devices=$devices cores=$n run=$run labels=$(echo "$b" | field labels)"
                line="$line labels_per_s=$(echo "$b" | field labels_per_s) cpu_s=$(echo "$b" | field cpu_s)"
                line="$line zint_labels_per_s=$(echo "$z" | field labels_per_s) zint_cpu_s=$(echo "$z" | field cpu_s)"
                echo "$line" | tee -a "$sweep_results"
            done
        done
    done
    echo
    printf '%8s %6s %10s %13s %10s %13s %7s\n' devices cores labels/s cpu_ms/label zint/s zint_cpu_ms x_zint
    for devices in $sweep_devices; do
        for n in $sweep_cores; do
            grep "^devices=$devices cores=$n " "$sweep_results" | awk -v d="$devices" -v n="$n" '
                { for (i = 1; i <= NF; ++i) { split($i, kv, "="); f[kv[1]] = kv[2] }
                  r[NR] = f["labels_per_s"]; c[NR] = f["cpu_s"] * 1000 / f["labels"]
                  zr[NR] = f["zint_labels_per_s"]; zc[NR] = f["zint_cpu_s"] * 1000 / f["labels"] }
                function med(a, k,   i, j, t) { for (i = 1; i <= k; ++i) for (j = i + 1; j <= k; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
                                                return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2 }
                END { printf "%8d %6d %10.0f %13.3f %10.0f %13.3f %7.2f\n", d, n, med(r, NR), med(c, NR), med(zr, NR), med(zc, NR),
                             med(r, NR) / med(zr, NR) }'
        done
    done
    echo "(medians of $sweep_runs run(s); cpu_ms/label: processor time of all threads per label)"
    exit 0
fi

# --limits: the list box at its limit, three runs of each case in turn.
if $limits; then
    echo "zentavo list box limit: 3 runs of each case on cores $cpus"
    for run in 1 2 3; do
        for c in list-largest list-largest-cancel list-over; do
            sync
            run_case "$c" | tee -a "$results"
        done
    done
    echo
    median_of() {
        grep "^case=$1 " "$results" | tr ' ' '\n' | sed -n "s/^$2=//p" | sort -g |
            awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
    }
    printf '%-22s %9s %9s %8s %8s %9s %10s\n' case lines wall_s reply_s end_s resize_s peak_MiB
    for c in list-largest list-largest-cancel list-over; do
        printf '%-22s %9s %9s %8s %8s %9s %10s\n' "$c" "$(median_of "$c" lines)" "$(median_of "$c" wall_s)" \
            "$(median_of "$c" reply_s)" "$(median_of "$c" end_s)" "$(median_of "$c" resize_s)" \
            "$(awk "BEGIN { printf \"%.1f\", $(median_of "$c" peak_kib) / 1024 }")"
    done
    echo "(reply_s: from the click on Cancel, or on start for the refused batch, until the window's message)"
    exit 0
fi

# --pairs: zint, then borderless and zint in turn; each borderless run against the mean of the
# zint runs on either side of it.
if [ "$pairs" -gt 0 ]; then
    rate() { sed -n 's/.* labels_per_s=\([0-9.]*\).*/\1/p'; }
    sync
    before=$(run_any zint | rate)
    for i in $(seq 1 "$pairs"); do
        sync
        ours=$(run_any borderless | rate)
        sync
        after=$(run_any zint | rate)
        echo "$before $ours $after" | awk -v i="$i" '{ printf "pair=%d zint_before=%s borderless=%s zint_after=%s x_zint=%.3f\n",
                                                       i, $1, $2, $3, $2 / (($1 + $3) / 2) }' | tee -a "$results"
        before=$after
    done
    echo
    sed -n 's/.* x_zint=//p' "$results" | sort -g |
        awk -v n="$pairs" '{ v[NR] = $1; if ($1 >= 1.0) ++up }
              END { med = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                    printf "borderless with read-back, x zint of its neighbours: median %.2f, lowest %.2f, highest %.2f; %d of %d runs at 1.0 or more\n",
                           med, v[1], v[NR], up, n }'
    exit 0
fi

# Each round starts one case further down the list, so that a slow drift of the machine does not
# always fall on the same cases. Before each run the file systems are synced, so that the pictures
# of the run before are not still being written back during it.
#
# The targets that compare two cases are measured once more at the end of each round, in runs
# right next to each other: A between two runs of B, and A against the mean of the two. This
# machine's speed drifts by 10 % and more within a minute, which the medians of runs a minute
# apart carry into their ratio.
pairs=$work/pairs.txt
: >"$pairs"
pair_block=(zint borderless zint borderless-noprogress borderless borderless-noprogress zint framed zint)
for round in $(seq 1 "$rounds"); do
    echo "-- round $round"
    n=${#cases[@]}
    for i in $(seq 0 $((n - 1))); do
        c=${cases[$(((i + round - 1) % n))]}
        sync
        line=$(run_any "$c")
        echo "$line" | tee -a "$results"
    done
    for slot in "${!pair_block[@]}"; do
        sync
        line=$(run_any "${pair_block[$slot]}")
        echo "round=$round slot=$slot $line" | tee -a "$pairs"
    done
done
zint_size=$(png_width "$work/zint/00001.png")

# The median of one field of one case over the rounds.
median() {
    grep "^case=$1 " "$results" | tr ' ' '\n' | sed -n "s/^$2=//p" | sort -g |
        awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2];
                                   else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
calc() {
    awk "BEGIN { printf \"$1\", $2 }"
}
# The median over the rounds of (A / B - 1) in per cent, each round's A against the same round's
# B: runs close in time share the machine's state, so this resolves smaller costs than medians do.
paired_cost() {
    paste <(grep "^case=$1 " "$results" | tr ' ' '\n' | sed -n "s/^$3=//p") \
        <(grep "^case=$2 " "$results" | tr ' ' '\n' | sed -n "s/^$3=//p") |
        awk '{ print ($1 / $2 - 1) * 100 }' | sort -g |
        awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                                   printf "%+.1f", m }'
}

# The median over the rounds of the adjacent runs' ratio: slot M's field over the mean of slots
# A and B's, minus one in per cent when asked for a cost.
adjacent() {
    # adjacent A M B FIELD ratio|cost
    awk -v a="$1" -v m="$2" -v b="$3" -v field="$4" -v kind="$5" '
        { for (i = 1; i <= NF; ++i) { split($i, kv, "="); f[kv[1]] = kv[2] }
          v[f["round"], f["slot"]] = f[field]; rounds[f["round"]] = 1 }
        END { n = 0
              for (r in rounds) { x = v[r, m] / ((v[r, a] + v[r, b]) / 2); r_[++n] = kind == "cost" ? (x - 1) * 100 : x }
              for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (r_[j] < r_[i]) { t = r_[i]; r_[i] = r_[j]; r_[j] = t }
              med = n % 2 ? r_[(n + 1) / 2] : (r_[n / 2] + r_[n / 2 + 1]) / 2
              printf kind == "cost" ? "%+.1f" : "%.2f", med }' "$pairs"
}

zint_rate=$(median zint labels_per_s)
floor_rate=$(median floor labels_per_s)

echo
echo "medians over $rounds round(s); zint's symbols ${zint_size}x${zint_size} px (the label's symbol area: 280x280)"
cpu_ms() {
    calc %.3f "$(median "$1" cpu_s) * 1000 / $labels"
}
printf '%-24s %10s %9s %12s %10s %8s %8s\n' case labels/s wall_s cpu_ms/label peak_MiB x_zint x_floor
printf '%-24s %10s %9s %12s %10s %8s %8s\n' zint "$zint_rate" "$(median zint wall_s)" "$(cpu_ms zint)" - 1.00 \
    "$(calc %.2f "$zint_rate / $floor_rate")"
printf '%-24s %10s %9s %12s %10s %8s %8s\n' "floor (1 thread)" "$floor_rate" "$(median floor wall_s)" \
    "$(cpu_ms floor)" "$(calc %.1f "$(median floor peak_kib) / 1024")" "$(calc %.2f "$floor_rate / $zint_rate")" 1.00
for c in borderless borderless-noverify borderless-noprogress borderless-progressnow framed framed-noverify; do
    rate=$(median "$c" labels_per_s)
    printf '%-24s %10s %9s %12s %10s %8s %8s\n' "$c" "$rate" "$(median "$c" wall_s)" "$(cpu_ms "$c")" \
        "$(calc %.1f "$(median "$c" peak_kib) / 1024")" "$(calc %.2f "$rate / $zint_rate")" \
        "$(calc %.2f "$rate / $floor_rate")"
done
cli_rate=$(median cli labels_per_s)
printf '%-24s %10s %9s %12s %10s %8s %8s\n' "cli (zentavo-batch)" "$cli_rate" "$(median cli wall_s)" "$(cpu_ms cli)" - \
    "$(calc %.2f "$cli_rate / $zint_rate")" "$(calc %.2f "$cli_rate / $floor_rate")"
echo "(x_zint, x_floor: labels per second over theirs; cpu_ms/label: processor time of all threads;"
echo " cli: the whole process, start-up included)"

pdf_table() {
    echo
    printf '%-24s %10s %10s %7s %9s %12s %10s\n' case labels/s pages/s pages wall_s MiB/file KiB/label
    for c in pdf-borderless pdf-framed pdf-sheet; do
        printf '%-24s %10s %10s %7s %9s %12s %10s\n' "$c" "$(median "$c" labels_per_s)" "$(median "$c" pages_per_s)" \
            "$(median "$c" pages)" "$(median "$c" wall_s)" "$(calc %.2f "$(median "$c" bytes) / 1048576")" \
            "$(calc %.2f "$(median "$c" bytes) / 1024 / $labels")"
    done
    echo "(the PDF of the picture cases' labels: vector pages, fonts embedded once; one thread)"
}
pdf_table

list_wall=$(median list wall_s)
list_call_peak=$(median list peak_call_kib)
list_peak=$(median list peak_kib)
set_wall=$(median settext wall_s)
set_call_peak=$(median settext peak_call_kib)
set_peak=$(median settext peak_kib)
echo
printf '%-24s %10s %9s %14s %7s %7s %9s %10s\n' case lines/s wall_s peak_call_MiB end_s back_s resize_s peak_MiB
for c in list settext; do
    printf '%-24s %10s %9s %14s %7s %7s %9s %10s\n' "$c" "$(median "$c" lines_per_s)" "$(median "$c" wall_s)" \
        "$(calc %.1f "$(median "$c" peak_call_kib) / 1024")" "$(median "$c" end_s)" "$(median "$c" back_s)" \
        "$(median "$c" resize_s)" "$(calc %.1f "$(median "$c" peak_kib) / 1024")"
done
echo "(wall_s: the click, or the one setPlainText; peak_call: peak memory when it returned;"
echo " end_s, back_s, resize_s: scrolling to the list's end, back, and resizing the window, each until"
echo " the list box has painted; peak: the whole process's peak)"

echo
echo "the label JPEG codec (medians): files its own coding made of those encoded, blocks found in its cache"
echo "(of one value or remembered), files its own decoding read back, AC strings found in its cache:"
for c in borderless borderless-noverify framed framed-noverify; do
    printf '  %-22s encoded %s of %s, block hits %s, new blocks %s; decoded %s of %s, string hits %s, new strings %s\n' "$c" \
        "$(median "$c" encoded_fast)" "$(median "$c" encoded)" "$(median "$c" block_hit)" "$(median "$c" blocks_new)" \
        "$(median "$c" decoded_fast)" "$(median "$c" decoded)" "$(median "$c" string_hit)" "$(median "$c" strings_new)"
done

bl=$(median borderless labels_per_s)
bl_nv=$(median borderless-noverify labels_per_s)
fr=$(median framed labels_per_s)
progress_cost=$(paired_cost borderless borderless-noprogress wall_s)
echo
echo "costs, as the median of each round's own ratio (wall time; processor time; window thread's time):"
echo "  read-back, borderless:                   $(paired_cost borderless borderless-noverify wall_s)%;" \
    "$(paired_cost borderless borderless-noverify cpu_s)%"
echo "  read-back, framed:                       $(paired_cost framed framed-noverify wall_s)%;" \
    "$(paired_cost framed framed-noverify cpu_s)%"
echo "  progress reporting (dialog after 1 s):   ${progress_cost}%;" \
    "$(paired_cost borderless borderless-noprogress cpu_s)%;" \
    "$(paired_cost borderless borderless-noprogress gui_cpu_s)%"
echo "  progress reporting (dialog from start):  $(paired_cost borderless-progressnow borderless-noprogress wall_s)%;" \
    "$(paired_cost borderless-progressnow borderless-noprogress cpu_s)%;" \
    "$(paired_cost borderless-progressnow borderless-noprogress gui_cpu_s)%"
echo "  list against settext:                    $(paired_cost list settext wall_s)%;" \
    "$(paired_cost list settext cpu_s)%"

verdict() {
    # verdict NAME VALUE OP LIMIT
    if awk "BEGIN { exit !($2 $3 $4) }"; then state=met; else state=MISSED; fi
    printf '  %-48s %8s (target %s %s): %s\n' "$1" "$2" "$3" "$4" "$state"
}
adjacent_ratio=$(adjacent 0 1 2 labels_per_s ratio)
adjacent_progress=$(adjacent 3 4 5 wall_s cost)
adjacent_progress_cpu=$(adjacent 3 4 5 cpu_s cost)
adjacent_framed=$(adjacent 6 7 8 labels_per_s ratio)
echo
echo "adjacent runs at the end of each round, median over the rounds:"
echo "  borderless with read-back between two zint runs, x zint:       $adjacent_ratio"
echo "  framed with read-back between two zint runs, x zint:           $adjacent_framed"
echo "  borderless between two runs without progress, progress cost:  ${adjacent_progress}% (wall time);" \
    "${adjacent_progress_cpu}% (processor time)"

echo
echo "targets (medians of the rotated runs; then of the adjacent runs):"
verdict "borderless with read-back, x zint" "$(calc %.2f "$bl / $zint_rate")" ">=" 1.6
verdict "  the same, adjacent runs" "$adjacent_ratio" ">=" 1.6
verdict "framed with read-back, x zint" "$(calc %.2f "$fr / $zint_rate")" ">=" 1.1
verdict "  the same, adjacent runs" "$adjacent_framed" ">=" 1.1
verdict "borderless without read-back, x zint" "$(calc %.2f "$bl_nv / $zint_rate")" ">=" 1.2
verdict "command line, x the window's borderless" "$(calc %.2f "$cli_rate / $bl")" ">=" 1.0
verdict "list time, x settext" "$(calc %.2f "$list_wall / $set_wall")" "<=" 1.2
verdict "list peak memory at return, x settext" "$(calc %.2f "$list_call_peak / $set_call_peak")" "<=" 1.2
verdict "list peak memory after scrolling, x settext" "$(calc %.2f "$list_peak / $set_peak")" "<=" 1.2
verdict "list: scroll to the end, s" "$(median list end_s)" "<=" 1
verdict "list: scroll back, s" "$(median list back_s)" "<=" 1
verdict "list: resize, s" "$(median list resize_s)" "<=" 1
verdict "progress reporting cost, %" "$progress_cost" "<" 3
verdict "  the same, adjacent runs" "$adjacent_progress" "<" 3

# Where a label's processor time goes: one perf profile of the timed click of each layout with the
# read-back on, every sample given to a named step (bench/perf-steps.py), against the processor
# time the run measured itself. BENCH_PROFILE=0 leaves it out; it needs perf (linux-perf).
if [ "${BENCH_PROFILE:-1}" != 0 ] && command -v perf >/dev/null; then
    echo
    echo "profile of one run of each layout (ms of processor time per label):"
    for c in borderless framed; do
        rm -f "$work/ctl" "$work/ack"
        mkfifo "$work/ctl" "$work/ack"
        line=$(ZENTAVO_BENCH_PERF_CTL=$work/ctl ZENTAVO_BENCH_PERF_ACK=$work/ack \
            pinned perf record -D -1 --control="fifo:$work/ctl,$work/ack" -e cpu-clock -F 4000 \
            --call-graph dwarf,16384 -o "$work/$c.perf" -q "$bench" "$c" 2>"$work/$c-perf.log") ||
            die "the profiled $c run failed: $(tail -3 "$work/$c-perf.log")"
        n=$(echo "$line" | tr ' ' '\n' | sed -n 's/^labels=//p')
        measured=$(echo "$line" | tr ' ' '\n' | sed -n 's/^cpu_s=//p')
        echo "-- $c: $line"
        perf script -i "$work/$c.perf" -F comm,tid,period,ip,sym,dso --no-inline 2>/dev/null |
            python3 "$here/perf-steps.py" "$n" | tee "$work/$c-steps.txt"
        sampled=$(sed -n 's/^total (sampled processor time) *//p' "$work/$c-steps.txt")
        echo "   measured processor time of the click: $(calc %.3f "$measured * 1000 / $n") ms/label;" \
            "profile's sum $(calc %+.1f "($sampled / ($measured * 1000 / $n) - 1) * 100")%"
        rm -f "$work/$c.perf"
    done
fi
