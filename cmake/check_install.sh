#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs a built tree into a temporary prefix, checks what a desktop needs of it, starts the
# installed program until it has made its per-user library, and builds the .deb.
# usage: check_install.sh BUILD_FOLDER
set -euo pipefail
build_dir=$(realpath "${1:?usage: check_install.sh BUILD_FOLDER}")
work=$(mktemp -d)
program=
cleanup() {
  if [ -n "$program" ]; then kill "$program" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check_install: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
share=$prefix/share

[ -x "$prefix/bin/tiveran" ] || fail "no bin/tiveran"
[ -x "$prefix/bin/tiveran-import" ] || fail "no bin/tiveran-import"
# The whole help first, then the match: a pipe into grep -q may end the program with SIGPIPE.
help=$("$prefix/bin/tiveran-import" --help) || fail "tiveran-import --help failed"
[[ $help == *--to* ]] || fail "tiveran-import --help names no --to"
for entry in Books Dic Comment Parallel Tiveran.ini Journal.rec Bkmarks.rec Tiveran.htm; do
  [ -e "$share/tiveran/sample/$entry" ] || fail "no $entry in share/tiveran/sample"
done
desktop-file-validate "$share/applications/tiveran.desktop"
appstreamcli validate --no-net "$share/metainfo/org.example.tiveran.metainfo.xml"
[[ $(head -c 200 "$share/icons/hicolor/scalable/apps/tiveran.svg") == *"<svg"* ]] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/tiveran.png
  [[ $(file "$png") == *"PNG image data, $size x $size,"* ]] || fail "bad icon $png"
done
gzip -t "$share/man/man1/tiveran.1.gz"
gzip -t "$share/man/man1/tiveran-import.1.gz"
grep -q 'GPL-2.0-or-later' "$share/tiveran/web-page.html" || fail "no web page in share/tiveran"

# Started outside any library, the installed program copies its sample to the user's data
# folder before it shows the window.
mkdir "$work/home" "$work/elsewhere"
(cd "$work/elsewhere" && exec env XDG_DATA_HOME="$work/home" QT_QPA_PLATFORM=offscreen \
  "$prefix/bin/tiveran" 2>"$work/program.log") &
program=$!
for _ in $(seq 200); do
  [ -f "$work/home/tiveran/Bkmarks.rec" ] && break
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$program" 2>/dev/null || fail "the installed program ended at start: $(cat "$work/program.log")"
kill "$program"
wait "$program" 2>/dev/null || true
program=
# The window may have written its journal already, so only the presence of each file is compared.
(cd "$share/tiveran/sample" && find . -type f) | while read -r file; do
  [ -f "$work/home/tiveran/$file" ] || fail "the per-user library lacks $file"
done
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the program wrote into the current directory"

cpack --config "$build_dir/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/deb/tiveran_*.deb)
depends=$(dpkg-deb --field "$deb" Depends)
for package in libqt6core6 libqt6widgets6 libqt6svg6 qt6-translations-l10n libsword; do
  [[ $depends == *"$package"* ]] || fail "the package does not depend on $package: $depends"
done
[[ $(dpkg-deb --field "$deb" Recommends) == *xdg-utils* ]] || fail "the package does not recommend xdg-utils"
contents=$(dpkg-deb --contents "$deb")
[[ $contents == *" ./usr/bin/tiveran"$'\n'* ]] || fail "no /usr/bin/tiveran in the package"
[[ $contents == *" ./usr/bin/tiveran-import"$'\n'* ]] || fail "no /usr/bin/tiveran-import in the package"
echo "check_install: installed tree and $(basename "$deb") are sound"
