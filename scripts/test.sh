#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds, and runs every test with CTest on the offscreen platform.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup-debian.sh" test
"$root/scripts/build.sh" -DZENTAVO_BUILD_TESTS=ON -DZENTAVO_BUILD_BENCH=ON
cd "${BUILD_DIR:-$root/build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
