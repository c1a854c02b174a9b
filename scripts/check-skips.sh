#!/usr/bin/env bash
# check-skips.sh LOG [EXPECTED]: fails when a Qt Test case of the last CTest run skipped without
# being expected. LOG is CTest's full record of the run (Testing/Temporary/LastTest.log of the
# build folder); EXPECTED (tests/expected-skips.txt by default) lists the skips that may happen,
# one "TestClass::function reason" a line. A skip is a case that did not run: counted as a pass,
# it would hide a check that this machine never made (a root-only case run as another user, a
# missing tool).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
log="$1"
expected="${2:-$root/tests/expected-skips.txt}"
if [ ! -f "$log" ]; then
    echo "check-skips.sh: no test record at $log (run ctest first)" >&2
    exit 2
fi
# Qt Test writes "SKIP   : TestClass::function(row) reason"; CTest heads each test's output with
# "n/m Test: name".
unexpected="$(awk -v expected="$expected" '
    BEGIN {
        while ((getline line < expected) > 0) {
            if (line ~ /^[ \t]*(#|$)/)
                continue
            split(line, field, /[ \t]+/)
            allowed[field[1]] = 1
        }
    }
    /^[0-9]+\/[0-9]+ Test: / { test = $3 }
    /^SKIP   : / {
        name = $3
        sub(/\(.*/, "", name)
        if (!(name in allowed))
            print "  " test ": " substr($0, 10)
    }' "$log")"
if [ -n "$unexpected" ]; then
    echo "Test cases skipped that $expected does not expect:" >&2
    echo "$unexpected" >&2
    echo "Make them run here (as root, with the tools of scripts/setup-debian.sh test), or list the skip there with its reason." >&2
    exit 1
fi
echo "No unexpected skips."
