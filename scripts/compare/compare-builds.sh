#!/usr/bin/env bash
# Shows that two builds of the programs make byte-identical batches: the pictures, list lines,
# debug lines, written files, records of issued numbers and exit statuses of the same batches,
# run once with each build, for the command line (zentavo-batch) and the window (zentavo, driven
# through scripts/compare/windowdrive.cpp on the offscreen platform).
#
#   compare-builds.sh OLD_BUILD_DIR NEW_BUILD_DIR [OUT]
#
# It drives the built executables only (no header or library of the project), so that it works
# across any change of the source tree. Each case runs in a fresh folder, HOME included (so a
# fresh record of issued numbers), first with the old build, then with the new one, at the same
# paths: the executables are copied to <case>/prog/bin/ each time, so that the program's own
# path (the window's pictures go into <bindir>/二维码/, argv[0] is in the usage text) is the same
# on both sides. Then the two results are compared with diff -r.
#
# Prints one line per case, "same" or a short diff (the full one is in OUT/results/CASE/diff.txt),
# and exits 0 only when every case is the same. The options are learnt from both builds' --help:
# a case that uses an option only one of them has is skipped on both sides and named as such
# (it does not fail the run). The cases are in cases.sh beside this script.
#
# Environment knobs:
#   COMPARE_CASES=REGEX      only the cases whose name matches (grep -E)
#   COMPARE_JOBS=N           cases run side by side (default 4)
#   COMPARE_KEEP=1           keep the results of the cases that are the same (else only the
#                            differing ones stay in OUT/results, both sides and the diff)
#   COMPARE_TWEAK_CASE=NAME  with COMPARE_TWEAK_ARGS (command-line cases: appended to every batch
#                            step) or COMPARE_TWEAK_WINDOW (window cases: drive lines, separated
#                            by ';', put before the case's first click), on the NEW side only: a
#                            deliberate change that the comparison must catch
#
# What is normalised, and why (nothing else is):
#   - Times: ISO 8601 and "YYYY-MM-DD hh:mm[:ss]" texts in standard output and error, in the
#     window's dialogs and in the record's dump become <TIME>; the record's *_at columns are
#     blanked. They hold the moment of the run. So is the record's process_id: the pid of the run.
#   - PDF files: the digits of /CreationDate and /ModDate and of the /ID strings become zeros of
#     the same length (so the cross-reference offsets stay valid). They hold the moment of the run.
#     The PDF cases run with QT_HASH_SEED=0 (COMPARE_PDF_HASH_SEED= runs them unseeded): Qt's PDF
#     writer emits its font objects in the order of a QHash, which is seeded afresh in each
#     process, so the same batch gives PDFs whose bytes differ from run to run (the same pages,
#     text and fonts).
#   - The SQLite files themselves are not compared byte by byte (their pages hold the free space
#     and the times); their tables are dumped instead.
#   - Fontconfig's cache under HOME/.cache is left out: the font library's, not the program's.
# Host name, user name and paths are not normalised: both sides run on this machine, as this
# user, at the same paths.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

usage() {
    sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed '$d' | sed 's/^# \{0,1\}//' >&2
    exit 2
}
if [ $# -lt 2 ] || [ $# -gt 3 ]; then usage; fi
old_build=$(cd "$1" && pwd)
new_build=$(cd "$2" && pwd)
out=${3:-$(mktemp -d /tmp/compare-builds.XXXXXX)}
mkdir -p "$out"
out=$(cd "$out" && pwd)
jobs=${COMPARE_JOBS:-4}

for tool in sqlite3 perl g++ pkg-config diff timeout; do
    command -v "$tool" >/dev/null || { echo "compare-builds: $tool is missing (scripts/setup-debian.sh test)" >&2; exit 2; }
done

# The executable NAME in a build folder: the one with the shortest path, outside CMake's own
# folders and packaging trees.
find_executable() {
    local found
    found=$(find "$1" -type f -executable -name "$2" -not -path '*/CMakeFiles/*' -not -path '*/_CPack_Packages/*' \
        | awk '{ print length($0) " " $0 }' | sort -n | head -1 | cut -d' ' -f2-)
    [ -n "$found" ] || { echo "compare-builds: no $2 under $1" >&2; exit 2; }
    echo "$found"
}

# Copies a build's two programs and its compiled translations into OUT/prog/SIDE as an
# installed tree (bin/, share/zentavo/translations/), where the programs look for them.
stage_programs() {
    local build=$1 side=$2 prog=$out/prog/$2
    rm -rf "$prog"
    mkdir -p "$prog/bin" "$prog/share/zentavo/translations"
    cp "$(find_executable "$build" zentavo-batch)" "$(find_executable "$build" zentavo)" "$prog/bin/"
    # The shortest path of each name wins (cp -n keeps the first).
    find "$build" -name 'zentavo_*.qm' -not -path '*/CMakeFiles/*' | awk '{ print length($0) " " $0 }' | sort -n \
        | cut -d' ' -f2- | while IFS= read -r qm; do cp -n "$qm" "$prog/share/zentavo/translations/"; done
    echo "$side: $(find_executable "$build" zentavo-batch), $(find_executable "$build" zentavo)"
}

build_driver() {
    mkdir -p "$out/tools"
    # shellcheck disable=SC2046
    g++ -std=c++17 -O1 -fPIC -shared -Wall -Wextra -Wpedantic $(pkg-config --cflags Qt5Widgets Qt5Test) \
        "$here/windowdrive.cpp" -o "$out/tools/windowdrive.so" $(pkg-config --libs Qt5Widgets Qt5Test)
}

# The environment of every program run: nothing of the caller's but PATH.
run_env() {
    env -i PATH="$PATH" HOME="$run/home" XDG_RUNTIME_DIR="$run/xdg-runtime" LANG=C.UTF-8 TZ=UTC \
        QT_QPA_PLATFORM=offscreen ${case_env[@]+"${case_env[@]}"} "$@"
}

# The options (--name) that a zentavo-batch's help texts name.
options_of() {
    local run=$out/prog/help-run-$2
    mkdir -p "$run/home" "$run/xdg-runtime"
    chmod 700 "$run/xdg-runtime"
    case_env=()
    { run_env "$1" --help; run_env "$1" history --help; } 2>/dev/null | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u
}

source "$here/cases.sh"

# ---- steps that the cases call ----------------------------------------------------------------

next_step() {
    step_no=$((step_no + 1))
    step_file=$result/steps/$(printf '%02d' "$step_no")-$1
}

# Whether every option in the arguments is one that both builds have; a case that uses another
# is skipped on both sides.
options_known() {
    local a
    for a in "$@"; do
        case "$a" in
            --*) grep -qxF -- "${a%%=*}" "$out/prog/options-common" || { echo "${a%%=*}" >>"$result/skipped"; return 1; } ;;
        esac
    done
}

# cli NAME ARGS...: one zentavo-batch run in the case's work folder.
cli() {
    local name=$1
    shift
    local args=("$@")
    if [ "$side" = new ] && [ "${COMPARE_TWEAK_CASE:-}" = "$case_name" ] && [ -n "${COMPARE_TWEAK_ARGS:-}" ]; then
        case "${args[0]:-}" in
            history | --help) ;;
            *) local extra; read -r -a extra <<<"$COMPARE_TWEAK_ARGS"; args+=("${extra[@]}") ;;
        esac
    fi
    next_step "$name"
    options_known ${args[@]+"${args[@]}"} || return 0
    local rc=0
    (cd "$run/work" && run_env "$run/prog/bin/zentavo-batch" ${args[@]+"${args[@]}"}) \
        </dev/null >"$step_file.out" 2>"$step_file.err" || rc=$?
    echo "$rc" >"$step_file.rc"
}

# window NAME < SCRIPT: one run of the window, driven by the script (see windowdrive.cpp);
# @WORK@ in it is the case's work folder.
window() {
    next_step "$1"
    # The script is the case's input, the same on both sides: it stays out of the results.
    local script tweak=
    script=$run/$(basename "$step_file").drive
    if [ "$side" = new ] && [ "${COMPARE_TWEAK_CASE:-}" = "$case_name" ]; then
        tweak=${COMPARE_TWEAK_WINDOW:-}
    fi
    # The tweak's lines go before the first click, after the case's own settings.
    sed "s|@WORK@|$run/work|g" | awk -v tweak="$tweak" '
        !done && /^click / { n = split(tweak, lines, ";"); for (i = 1; i <= n; i++) print lines[i]; done = 1 }
        { print }' >"$script"
    local rc=0
    (cd "$run/work" && run_env LD_PRELOAD="$out/tools/windowdrive.so" ZENTAVO_DRIVE="$script" \
        ZENTAVO_DRIVE_LOG="$step_file.log" ZENTAVO_DRIVE_TIMEOUT=150 \
        timeout 180 "$run/prog/bin/zentavo") </dev/null >"$step_file.out" 2>"$step_file.err" || rc=$?
    echo "$rc" >"$step_file.rc"
}

# ---- one side of one case ---------------------------------------------------------------------

# The tables of an SQLite file, rows in insertion order, the *_at (time) columns and the recording
# process's id blanked.
dump_sqlite() {
    local db=$1 table columns
    sqlite3 -readonly "$db" .schema
    for table in $(sqlite3 -readonly "$db" "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"); do
        columns=$(sqlite3 -readonly "$db" "SELECT group_concat(CASE WHEN name LIKE '%\_at' ESCAPE '\\'
            THEN 'CASE WHEN \"' || name || '\" IS NULL THEN NULL ELSE ''<TIME>'' END AS \"' || name || '\"'
            WHEN name = 'process_id'
            THEN 'CASE WHEN \"' || name || '\" IS NULL THEN NULL ELSE ''<PID>'' END AS \"' || name || '\"'
            ELSE '\"' || name || '\"' END, ', ') FROM pragma_table_info('$table')")
        echo "-- $table"
        sqlite3 -readonly -header -cmd '.mode quote' "$db" "SELECT $columns FROM \"$table\" ORDER BY rowid" 2>/dev/null \
            || sqlite3 -readonly -header -cmd '.mode quote' "$db" "SELECT $columns FROM \"$table\" ORDER BY 1"
    done
}

# Every file under a folder, its times (ISO 8601, or "YYYY-MM-DD hh:mm[:ss]") made <TIME>.
normalise_times() {
    find "$1" -type f ${2:+-name "$2"} -print0 | xargs -0 -r perl -CSD -pi -e \
        's/\d{4}-\d\d-\d\d[T ]\d\d:\d\d(?::\d\d(?:\.\d+)?)?(?:Z| UTC)?/<TIME>/g'
}

normalise_pdfs() {
    find "$1" -type f -name '*.pdf' -print0 | xargs -0 -r perl -0777 -pi -e '
        s{(/(?:CreationDate|ModDate)\s*\(D:)([^)]*)}{$1 . ("0" x length($2))}ge;
        s{(/ID\s*\[\s*<)([0-9A-Fa-f]*)(>\s*<)([0-9A-Fa-f]*)}{$1 . ("0" x length($2)) . $3 . ("0" x length($4))}ge;'
}

# What a side leaves for the comparison: its steps' statuses and outputs, every file written in
# the work folder, HOME and the program's folder, and the dump of every SQLite file.
collect() {
    mkdir -p "$result/files"
    cp -a "$run/work" "$result/files/work"
    cp -a "$run/home" "$result/files/home"
    rm -rf "$result/files/home/.cache/fontconfig"
    mkdir -p "$result/files/bin"
    find "$run/prog/bin" -mindepth 1 -maxdepth 1 -not -name zentavo -not -name zentavo-batch \
        -exec cp -a {} "$result/files/bin/" \;
    local db
    while IFS= read -r -d '' db; do
        case "$db" in
            *.sqlite | *.db) dump_sqlite "$db" >"$db.dump" && rm -f "$db" ;;
        esac
    done < <(find "$result/files" -type f \( -name '*.sqlite' -o -name '*.db' \) -print0)
    normalise_pdfs "$result/files"
    normalise_times "$result/files" '*.dump'
    normalise_times "$result/steps"
}

run_side() {
    case_name=$1
    side=$2
    run=$out/run/$case_name
    result=$run/result
    rm -rf "$run"
    mkdir -p "$run/work" "$run/home" "$run/xdg-runtime" "$result/steps" "$run/prog"
    chmod 700 "$run/xdg-runtime"
    cp -a "$out/prog/$side/." "$run/prog/"
    step_no=0
    case_env=()
    "case_$case_name"
    collect
    mkdir -p "$out/results/$case_name"
    rm -rf "${out:?}/results/$case_name/$side"
    mv "$result" "$out/results/$case_name/$side"
}

# For each PDF that differs: whether its pages look the same (pdftoppm) and hold the same text
# (pdftotext), which tells a change of byte order from a change of the labels.
pdf_notes() {
    local dir=$1 f
    command -v pdftoppm >/dev/null || return 0
    (cd "$dir" && diff -rq old new 2>/dev/null || true) | sed -n 's/^Files old\/\(.*\.pdf\) and new\/.* differ$/\1/p' \
        | while IFS= read -r f; do
            if [ "$(pdftoppm -r 72 -png "$dir/old/$f" | md5sum)" = "$(pdftoppm -r 72 -png "$dir/new/$f" | md5sum)" ] \
                && [ "$(pdftotext "$dir/old/$f" - | md5sum)" = "$(pdftotext "$dir/new/$f" - | md5sum)" ]; then
                echo "    $f: the same pages and text at 72 dpi; the bytes differ"
            else
                echo "    $f: the pages or their text differ"
            fi
        done
}

run_case() {
    local name=$1 dir=$out/results/$1
    run_side "$name" old
    run_side "$name" new
    rm -rf "${out:?}/run/$name"
    if diff -r "$dir/old" "$dir/new" >"$dir/diff.txt" 2>&1; then
        if [ -s "$dir/old/skipped" ]; then
            echo "skipped (options not in both builds: $(sort -u "$dir/old/skipped" | tr '\n' ' '))" >"$dir/verdict"
        else
            echo "same" >"$dir/verdict"
            # Same results take room (the pictures of both sides): kept only when asked.
            [ -n "${COMPARE_KEEP:-}" ] || rm -rf "${dir:?}/old" "${dir:?}/new" "$dir/diff.txt"
        fi
    else
        (cd "$dir" && diff -ru old new >diff.txt 2>&1 || true)
        {
            echo "DIFFERENT (full diff: $dir/diff.txt)"
            # (|| true: the heads cut their pipes short, and grep finds nothing when only binary
            # files differ.)
            (cd "$dir" && diff -rq old new 2>&1) | head -12 | sed 's/^/    /' || true
            grep -v '^diff -ru\|^Only in\|^Binary files' "$dir/diff.txt" | cut -c1-200 | head -16 | sed 's/^/    /' || true
            pdf_notes "$dir"
        } >"$dir/verdict"
    fi
}

# ---- main ---------------------------------------------------------------------------------------

start_time=$(date +%s)
echo "compare-builds: old $old_build, new $new_build, results in $out"
stage_programs "$old_build" old
stage_programs "$new_build" new
build_driver

options_of "$out/prog/old/bin/zentavo-batch" old >"$out/prog/options-old"
options_of "$out/prog/new/bin/zentavo-batch" new >"$out/prog/options-new"
comm -12 "$out/prog/options-old" "$out/prog/options-new" >"$out/prog/options-common"
only_old=$(comm -23 "$out/prog/options-old" "$out/prog/options-new" | tr '\n' ' ')
only_new=$(comm -13 "$out/prog/options-old" "$out/prog/options-new" | tr '\n' ' ')
[ -z "$only_old" ] || echo "options only the old build has (cases using them are skipped): $only_old"
[ -z "$only_new" ] || echo "options only the new build has (not exercised): $only_new"

mapfile -t cases < <(declare -F | awk '{ print $3 }' | sed -n 's/^case_//p' | sort -V)
selected=()
for c in "${cases[@]}"; do
    if [ -z "${COMPARE_CASES:-}" ] || grep -qE -- "$COMPARE_CASES" <<<"$c"; then
        selected+=("$c")
    fi
done
[ ${#selected[@]} -gt 0 ] || { echo "compare-builds: no case matches '${COMPARE_CASES:-}'" >&2; exit 2; }

rm -rf "${out:?}/results" "${out:?}/run"
mkdir -p "$out/results"
running=0
for c in "${selected[@]}"; do
    (run_case "$c") >"$out/results/$c.log" 2>&1 &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait || true

failed=0
same=0
skipped=0
for c in "${selected[@]}"; do
    verdict_file=$out/results/$c/verdict
    if [ ! -f "$verdict_file" ]; then
        printf '%-28s %s\n' "$c" "FAILED TO RUN (see $out/results/$c.log)"
        sed 's/^/    /' "$out/results/$c.log" | tail -5
        failed=$((failed + 1))
        continue
    fi
    verdict=$(cat "$verdict_file")
    printf '%-28s %s\n' "$c" "$verdict"
    case "$verdict" in
        same) same=$((same + 1)) ;;
        skipped*) skipped=$((skipped + 1)) ;;
        *) failed=$((failed + 1)) ;;
    esac
done
echo "compare-builds: ${#selected[@]} cases, $same same, $failed different, $skipped skipped, $(( $(date +%s) - start_time )) s"
[ "$failed" -eq 0 ]
