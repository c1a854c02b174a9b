#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds, and starts the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup-debian.sh"
"$root/scripts/build.sh" -DZENTAVO_BUILD_TESTS=OFF -DZENTAVO_BUILD_BENCH=OFF
exec "${BUILD_DIR:-$root/build}/app/zentavo"
