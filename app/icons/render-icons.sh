#!/usr/bin/env bash
# Renders the application icon's PNGs at the hicolor theme's sizes from zentavo.svg, into
# hicolor/<size>x<size>/zentavo.png beside this script. The PNGs are kept in the repository, so
# that a build needs no SVG renderer; run this after changing the SVG (rsvg-convert comes from
# librsvg2-bin, which scripts/setup-debian.sh installs with the test tools).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
for size in 16 22 24 32 48 64 72 128 256 512; do
    mkdir -p "$here/hicolor/${size}x${size}"
    rsvg-convert --width "$size" --height "$size" "$here/zentavo.svg" -o "$here/hicolor/${size}x${size}/zentavo.png"
done
