#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds, and runs every test with CTest on the offscreen platform.
# Fails on a failed test and on a test case that skipped without being expected
# (tests/expected-skips.txt). With CI=true, as .ci/run sets it, a compiler warning fails the build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup-debian.sh" test
werror=OFF
if [ "${CI:-}" = true ]; then
    werror=ON
fi
"$root/scripts/build.sh" -DZENTAVO_BUILD_TESTS=ON -DZENTAVO_BUILD_BENCH=ON -DZENTAVO_WERROR=$werror
build="${BUILD_DIR:-$root/build}"
cd "$build"
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" || status=$?
"$root/scripts/check-skips.sh" "$build/Testing/Temporary/LastTest.log" || status=1
exit $status
