#!/usr/bin/env bash
# Installs the Debian 12 packages that the project needs, skipping those already there. Runs
# apt-get as root, or through sudo otherwise.
#
#   setup-debian.sh          what building and running the programs need
#   setup-debian.sh test     that, and what the tests use
#   setup-debian.sh bench    that, and what the benchmark compares with
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qtbase5-dev libqrencode-dev libzxing-dev libjpeg-dev
    # The label PDF goes to the printer as its job through the print system's library.
    libcups2-dev
    # Label fonts: the metric twin of Arial, narrow digits for the printed number and a CJK face
    # for the Chinese texts.
    fonts-liberation2 fonts-liberation fonts-noto-cjk
    # The batch registry's SQL drivers: SQLite by default, PostgreSQL for several stations.
    libqt5sql5-sqlite libqt5sql5-psql
    # libpq itself: the registry reads its connection URL with libpq's own parser.
    libpq-dev
    # Translations: lupdate and lrelease with their CMake functions, and Qt's own Chinese texts
    # (dialog buttons, file dialogs, the reasons of file errors).
    qttools5-dev qttools5-dev-tools qttranslations5-l10n
)
test_packages=(
    # The layout check of the C++ files (.clang-format).
    clang-format
    # Screenshots under a virtual display.
    xvfb xauth imagemagick
    # Renders the icon's PNGs from its SVG (app/icons/render-icons.sh).
    librsvg2-bin
    # Tests of the desktop entry, the AppStream metainfo and the man page.
    appstream desktop-file-utils groff-base
    # The Debian package: dpkg-shlibdeps finds its library dependencies.
    dpkg-dev
    # The PostgreSQL 15 server that the registry tests start themselves, and the certificates
    # of its TLS test.
    postgresql-15 openssl
    # The label PDF: poppler renders and reads it, libzbar is the second QR decoder.
    poppler-utils libzbar-dev
    # Printing: the CUPS server and its PDF printer that the print test starts itself.
    cups printer-driver-cups-pdf
    # Window-system events as the platform sends them (a close request from the window manager).
    qtbase5-private-dev
    # The Windows file replace compiles with the MinGW cross-compiler (no Qt needed).
    g++-mingw-w64-x86-64
    # Counts the sync calls of a batch.
    strace
    # scripts/compare/compare-builds.sh dumps the record of issued numbers of each build's batches.
    sqlite3
    # The admin guide's check reads the README's blocks, and the command line's text check
    # (tests/cli/check-texts.py) its sources.
    python3
)
bench_packages=(
    # The reference encoders of the benchmark (zint also for speed), the survival benchmark's
    # renderer of the label PDF (pdftoppm), its second decoder and its reference damage (convert).
    zint qrencode poppler-utils libzbar-dev imagemagick
    # The profile of a benchmark case (perf record) and bench/perf-steps.py's disassembly (objdump).
    linux-perf binutils
)

for group in "$@"; do
    case "$group" in
        test) packages+=("${test_packages[@]}") ;;
        bench) packages+=("${bench_packages[@]}") ;;
        *) echo "setup-debian.sh: unknown group '$group' (test, bench)" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
else
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
