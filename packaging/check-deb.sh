#!/usr/bin/env bash
# Builds the Debian package and tries it on this machine: build, cpack, install it with apt
# (which brings its dependencies), start the installed program on the offscreen platform, render
# its man page, validate its installed metainfo and desktop entry, then remove the package and
# check that its files are gone.
#
# This installs into the system (as root, or through sudo otherwise), so it is not part of the
# CTest suite. It refuses to run when a zentavo package is installed already, unless given
# --replace. Builds into build/ (or $BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${BUILD_DIR:-$root/build}")"
replace=0
[ "${1:-}" = "--replace" ] && replace=1

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
step() { printf '\n=== %s\n' "$*"; }
fail() { printf '\nFAILED: %s\n' "$*" >&2; exit 1; }

if dpkg-query -W -f='${Status}' zentavo 2>/dev/null | grep -q "install ok installed"; then
    [ "$replace" -eq 1 ] || fail "a zentavo package is installed already; rerun with --replace to replace and then remove it"
fi

step "Setting up the build tools"
"$root/scripts/setup-debian.sh" test

step "Building into $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(( $(nproc) < 5 ? $(nproc) : 5 ))"

step "Packaging (cpack -G DEB)"
version="$(sed -n 's/^project(zentavo VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
arch="$(dpkg --print-architecture)"
deb="$build/zentavo_${version}_${arch}.deb"
rm -f "$deb"
(cd "$build" && cpack -G DEB)
[ -f "$deb" ] || fail "no $deb"
echo "package: $deb"

step "Package information (dpkg-deb -I)"
dpkg-deb -I "$deb"

step "Package contents (dpkg-deb -c)"
contents="$(dpkg-deb -c "$deb")"
echo "$contents"
for f in ./usr/bin/zentavo \
         ./usr/share/applications/io.zentavo.Zentavo.desktop \
         ./usr/share/metainfo/io.zentavo.Zentavo.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/zentavo.svg \
         ./usr/share/icons/hicolor/16x16/apps/zentavo.png \
         ./usr/share/icons/hicolor/48x48/apps/zentavo.png \
         ./usr/share/icons/hicolor/512x512/apps/zentavo.png \
         ./usr/share/man/man1/zentavo.1.gz \
         ./usr/share/doc/zentavo/copyright \
         ./usr/share/zentavo/translations/zentavo_en.qm \
         ./usr/share/zentavo/translations/zentavo_zh_CN.qm; do
    grep -q " $f\$" <<<"$contents" || fail "$f is not in the package"
done
if grep -E 'tst_|zentavo_bench|zentavo_floor' <<<"$contents"; then
    fail "test or benchmark executables are in the package"
fi
echo "OK: the expected files are there, and no test or benchmark executable"

step "Installing (apt-get install ./$(basename "$deb"))"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "$deb"
dpkg-query -W -f='${Package} ${Version} ${Status}\n' zentavo
[ -x /usr/bin/zentavo ] || fail "/usr/bin/zentavo is not there"
echo "OK: /usr/bin/zentavo"

step "Starting zentavo (offscreen, killed after 3 s)"
set +e
(cd "$(mktemp -d)" && QT_QPA_PLATFORM=offscreen timeout 3 /usr/bin/zentavo)
rc=$?
set -e
[ "$rc" -eq 124 ] || fail "zentavo exited with $rc before it was stopped (124 means it was still running)"
echo "OK: it was still running after 3 s (exit code 124 from timeout)"

step "man zentavo"
warnings="$(LANG=C.UTF-8 MANWIDTH=80 man --warnings zentavo 2>&1 >/dev/null)" || fail "man zentavo failed"
[ -z "$warnings" ] || fail "man zentavo warned: $warnings"
LANG=C.UTF-8 MANWIDTH=80 man zentavo 2>/dev/null | head -n 12
echo "OK: man zentavo renders without warnings"

step "appstreamcli validate /usr/share/metainfo/io.zentavo.Zentavo.metainfo.xml"
appstreamcli validate --no-net --strict /usr/share/metainfo/io.zentavo.Zentavo.metainfo.xml
step "desktop-file-validate /usr/share/applications/io.zentavo.Zentavo.desktop"
out="$(desktop-file-validate /usr/share/applications/io.zentavo.Zentavo.desktop 2>&1)" || fail "$out"
[ -z "$out" ] || fail "$out"
echo "OK"

step "Removing (dpkg -r zentavo)"
files="$(dpkg -L zentavo | while read -r f; do [ -f "$f" ] && echo "$f"; done)"
"${sudo[@]}" dpkg -r zentavo
left=0
while read -r f; do
    if [ -n "$f" ] && [ -e "$f" ]; then echo "left behind: $f"; left=1; fi
done <<<"$files"
[ "$left" -eq 0 ] || fail "files are left after dpkg -r"
echo "OK: its $(wc -l <<<"$files") files are gone"

printf '\nAll package checks passed: %s\n' "$deb"
