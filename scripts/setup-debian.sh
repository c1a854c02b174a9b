#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running, testing and benchmarking need,
# skipping those already there. Runs apt-get as root, or through sudo otherwise.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qtbase5-dev libqrencode-dev libzxing-dev libjpeg-dev
    # Label fonts: the metric twin of Arial, narrow digits for the printed number and a CJK face
    # for the Chinese texts.
    fonts-liberation2 fonts-liberation fonts-noto-cjk
    # Screenshots under a virtual display, and the reference encoder of the benchmark.
    xvfb xauth imagemagick zint
    # The batch registry's SQL drivers, and the PostgreSQL 15 server its tests start themselves.
    libqt5sql5-sqlite libqt5sql5-psql postgresql-15
)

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
