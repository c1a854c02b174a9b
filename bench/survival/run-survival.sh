#!/usr/bin/env bash
# How printed labels survive wear, per error-correction level: the labels of a 20-device batch of
# each layout as zentavo-batch's PDF at the default label size, rendered at 203 and 300 dpi
# (pdftoppm -gray), worn with the fixed, seeded model of bench/survival/wear.h and read by ZXing
# and zbar; beside them qrencode's and zint's symbols of the same code texts, drawn at the labels'
# module size in a quiet zone of four modules, rendered and worn the same way. Prints Markdown
# tables of the share read: under the model; under the simpler reference damage of
# bench/survival/referencewear.h (ImageMagick's blur, impulse noise and threshold); the cost of each
# damage of the model at 203 dpi; and the peers' symbols at Q and 203 dpi laid out as a label could
# change them (a narrower white border, modules of whole printer dots, larger modules).
#
#   bash bench/survival/run-survival.sh          builds into build-bench/ (or $BUILD_DIR)
#   SURVIVAL_SKIP_BUILD=1 ...                    uses the programs already built there
#   SURVIVAL_KEEP=FOLDER ...                     keeps the PDFs, pages and worn samples in FOLDER
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
export QT_QPA_PLATFORM=offscreen

for tool in pdftoppm qrencode zint convert; do
    command -v "$tool" >/dev/null || { echo "run-survival.sh: $tool is missing (bash scripts/setup-debian.sh test bench)" >&2; exit 2; }
done
if [ -z "${SURVIVAL_SKIP_BUILD:-}" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZENTAVO_BUILD_BENCH=ON >/dev/null
    cmake --build "$build" --parallel 8 --target zentavo-batch zentavo_survival >/dev/null
fi
batch="$build/cli/zentavo-batch"
survival="$build/bench/survival/zentavo_survival"

work="${SURVIVAL_KEEP:-$(mktemp -d)}"
mkdir -p "$work"
[ -n "${SURVIVAL_KEEP:-}" ] || trap 'rm -rf "$work"' EXIT

levels=(L M Q H)
has_ecc=0
"$batch" --help 2>/dev/null | grep -q -- '--ecc' && has_ecc=1

# make_labels LAYOUT LEVEL: the batch's label PDF, or nothing when this zentavo-batch has no levels.
make_labels() {
    local layout=$1 level=$2 args=(--devices 20 --ports 10 --no-pictures --no-registry --quiet
                                   --out "$work/out" --list "$work/list.txt")
    [ "$layout" = framed ] && args+=(--framed)
    if [ "$has_ecc" = 1 ]; then
        args+=(--ecc "$level")
    elif [ "$level" != L ]; then
        return 1
    fi
    "$batch" "${args[@]}" --pdf "$work/zentavo-$layout-$level.pdf" 2>/dev/null
}

# read_pdf PDF DPI [READ OPTION...]: "zxing zbar either of on-finder on-finder-read" for the PDF's
# pages at that resolution (on-finder: the pages whose scratch crosses a finder pattern).
read_pdf() {
    local pdf=$1 dpi=$2 pages
    shift 2
    pages="$work/pages/$(basename "$pdf" .pdf)-$dpi"
    if [ ! -d "$pages" ]; then
        mkdir -p "$pages"
        pdftoppm -r "$dpi" -gray "$pdf" "$pages/p"
    fi
    local line tag="${*// /-}"
    line=$("$survival" read "$dpi" "$work/list.txt" --samples "$work/samples/$(basename "$pages")${tag:+-$tag}" "$@" \
        "$pages"/*.pgm 2>/dev/null)
    local sound zxing zbar either finder finder_read
    sound=$(sed -n 's/.*sound=\([0-9]*\).*/\1/p' <<<"$line")
    zxing=$(sed -n 's/.*zxing=\([0-9]*\).*/\1/p' <<<"$line")
    zbar=$(sed -n 's/.*zbar=\([0-9]*\).*/\1/p' <<<"$line")
    either=$(sed -n 's/.*either=\([0-9]*\).*/\1/p' <<<"$line")
    finder=$(sed -n 's/.*scratched-finder=\([0-9]*\).*/\1/p' <<<"$line")
    finder_read=$(sed -n 's/.*scratched-finder-read=\([0-9]*\).*/\1/p' <<<"$line")
    echo "$zxing $zbar $either $sound $finder $finder_read"
}

share() { awk -v n="$1" -v of="$2" 'BEGIN { printf "%.1f %%", 100 * n / of }'; }

# row NAME LEVEL PDF [READ OPTION...]: a table row at 203 and 300 dpi.
row() {
    local name=$1 level=$2 pdf=$3 cells=""
    shift 3
    for dpi in 203 300; do
        read -r zxing zbar either of _ < <(read_pdf "$pdf" "$dpi" "$@")
        cells+=" $(share "$zxing" "$of") | $(share "$zbar" "$of") | $(share "$either" "$of") |"
    done
    echo "| $name | $level |$cells"
}

# each_case COMMAND: COMMAND SYMBOLS LEVEL PDF for every case whose PDF was made, the labels' and
# the peers' (SYMBOLS zentavo-borderless, zentavo-framed, qrencode or zint).
each_case() {
    local symbols level
    for symbols in zentavo-borderless zentavo-framed qrencode zint; do
        for level in "${levels[@]}"; do
            [ -f "$work/$symbols-$level.pdf" ] && "$1" "$symbols" "$level" "$work/$symbols-$level.pdf"
        done
    done
    return 0
}

# The code texts come from the batch's list, the same for every layout and level.
make_labels borderless L
labels=$(grep -c . "$work/list.txt")

echo "Labels of a 20-device batch ($labels code texts), each worn once with its own seed."
echo
echo "| symbols | level | 203 dpi ZXing | 203 dpi zbar | 203 dpi either | 300 dpi ZXing | 300 dpi zbar | 300 dpi either |"
echo "|---|---|---:|---:|---:|---:|---:|---:|"
for layout in borderless framed; do
    for level in "${levels[@]}"; do
        if make_labels "$layout" "$level"; then
            row "zentavo, $layout label" "$level" "$work/zentavo-$layout-$level.pdf"
        else
            echo "| zentavo, $layout label | $level | (this zentavo-batch has no --ecc) ||||||"
        fi
    done
done
for encoder in qrencode zint; do
    for level in "${levels[@]}"; do
        "$survival" peer-pdf "$encoder" "$level" "$work/list.txt" "$work/$encoder-$level.pdf" 2>/dev/null
        row "$encoder, plain symbol" "$level" "$work/$encoder-$level.pdf"
    done
done

echo
echo "The same labels and symbols under the reference damage (ImageMagick: blur 0.8 dots of 203 dpi,"
echo "impulse noise 0.3, threshold 55 %; no scratch, no fading)."
echo
echo "| symbols | level | 203 dpi ZXing | 203 dpi zbar | 203 dpi either | 300 dpi ZXing | 300 dpi zbar | 300 dpi either |"
echo "|---|---|---:|---:|---:|---:|---:|---:|"
reference_row() {
    local name="$1, plain symbol"
    case $1 in zentavo-*) name="zentavo, ${1#zentavo-} label" ;; esac
    row "$name" "$2" "$3" --reference
}
each_case reference_row

echo
echo "Each damage's cost at 203 dpi, read by either decoder: the whole model and the model less one"
echo "damage."
echo
echo "| symbols | level | whole model | without dropouts | without the scratch | without fading | without blur |"
echo "|---|---|---:|---:|---:|---:|---:|"
for symbols in zentavo-borderless qrencode; do
    for level in "${levels[@]}"; do
        pdf="$work/$symbols-$level.pdf"
        [ -f "$pdf" ] || continue
        cells=""
        for without in "" dropouts scratch fading blur; do
            read -r _ _ either of _ < <(read_pdf "$pdf" 203 ${without:+--without "$without"})
            cells+=" $(share "$either" "$of") |"
        done
        echo "| $symbols | $level |$cells"
    done
done

echo
echo "Where the model's losses lie at 203 dpi: the labels whose scratch crosses one of the symbol's"
echo "three finder patterns and the others, and the share of each read by either decoder."
echo
echo "| symbols | level | scratch across a finder | of them read | scratch elsewhere | of them read |"
echo "|---|---|---:|---:|---:|---:|"
finder_row() {
    local either of finder finder_read
    read -r _ _ either of finder finder_read < <(read_pdf "$3" 203)
    echo "| $1 | $2 | $finder | $(share "$finder_read" "$finder") | $((of - finder)) |" \
        "$(share "$((either - finder_read))" "$((of - finder))") |"
}
each_case finder_row

echo
echo "qrencode's symbols at Q and 203 dpi laid out as a label could change them, read by either"
echo "decoder and by zbar alone, under the model and the reference damage."
echo
echo "| qrencode's Q symbols | model, either | model, zbar | reference, either | reference, zbar |"
echo "|---|---:|---:|---:|---:|"
layouts=("as above: the labels' module, a quiet zone of 4 modules|"
         "a quiet zone of 2 modules, as the label's white border|--quiet-zone 2"
         "modules of whole 203-dpi dots (5 where the label's are 4.7), on the dots|--dots 203"
         "modules 1.08 times as large (the symbol filling its area)|--scale 1.08"
         "modules 1.25 times as large|--scale 1.25"
         "modules 1.5 times as large|--scale 1.5")
for entry in "${layouts[@]}"; do
    name=${entry%%|*}
    read -ra options <<<"${entry#*|}"
    tag=$(tr -c 'a-z0-9.\n' - <<<"${options[*]:-plain}")
    pdf="$work/qrencode-Q-layout-$tag.pdf"
    "$survival" peer-pdf qrencode Q "$work/list.txt" "$pdf" ${options[@]+"${options[@]}"} 2>/dev/null
    read -r _ model_zbar model_either of _ < <(read_pdf "$pdf" 203)
    read -r _ reference_zbar reference_either _ < <(read_pdf "$pdf" 203 --reference)
    echo "| $name | $(share "$model_either" "$of") | $(share "$model_zbar" "$of") |" \
        "$(share "$reference_either" "$of") | $(share "$reference_zbar" "$of") |"
done
