#!/usr/bin/env bash
# One sync per batch, counted by strace: the scaled-pictures test's child runs two batches with
# pictures (nine files each); every sync call of the process and its threads is counted.
#   syncs-per-batch.sh <tst_scaledpictures executable>
set -euo pipefail
program=$1
command -v strace >/dev/null || { echo "strace is missing (scripts/setup-debian.sh test)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

QT_QPA_PLATFORM=offscreen ZENTAVO_SCALED_BATCH="$work/pictures" \
    strace -f -qq -y -o "$work/calls" -e trace=syncfs,fsync,fdatasync,sync "$program" >"$work/out" 2>&1 \
    || { cat "$work/out" >&2; exit 1; }
files=$(find "$work/pictures" -name '*.jpg' | wc -l)
# -y names each call's file: the record of issued numbers (an SQLite file) syncs its own
# transactions, and the picture folder's lock file is synced by QLockFile when it is taken; neither
# is a picture.
syncfs=$(grep -c 'syncfs(' "$work/calls" || true)
others=$(grep -E '(fsync|fdatasync|[^s]sync)\(' "$work/calls" | grep -v 'syncfs(' | grep -F "$work/pictures" | grep -vF '.zentavo-batch.lock' || true)
echo "pictures: $files, syncfs calls: ${syncfs:-0}, other sync calls on the pictures: ${others:-none}"
[ "$files" -eq 18 ] || { echo "expected 18 pictures" >&2; exit 1; }
[ "${syncfs:-0}" -eq 2 ] || { echo "expected one syncfs per batch (2)" >&2; cat "$work/calls" >&2; exit 1; }
[ -z "$others" ] || { echo "expected no other sync calls on the pictures" >&2; exit 1; }
