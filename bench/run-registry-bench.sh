#!/usr/bin/env bash
# The registry benchmark: builds zentavo_registry_bench (Release, in build-bench/ unless a build
# folder is given) and times reservations against 100,000 recorded batches on SQLite and on a
# PostgreSQL 15 server of its own over its Unix socket.
#
#   bench/run-registry-bench.sh [BUILD_DIR] [-- RECORDS ROUNDS]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
src=$(dirname "$here")
build="$src/build-bench"
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
    build=$1
    shift
fi
[ "${1:-}" = "--" ] && shift

"$src/scripts/setup-debian.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZENTAVO_BUILD_TESTS=OFF
fi
cmake --build "$build" -j"$(nproc)" --target zentavo_registry_bench
"$build/bench/zentavo_registry_bench" "$@"
