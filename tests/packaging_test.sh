#!/usr/bin/env bash
# Installs the build into a scratch tree, validates the desktop files, builds
# the Debian package, checks it with lintian and runs the lookup from it.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

DESTDIR=$scratch/tree cmake --install "$build" --prefix /usr >/dev/null
desktop-file-validate "$scratch/tree/usr/share/applications/quillmar.desktop"
appstreamcli validate --no-net "$scratch/tree/usr/share/metainfo/com.karvost.quillmar.metainfo.xml"
for page in quillmar quillmar-lookup; do
  man -l "$scratch/tree/usr/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "^NAME"
done

cpack --config "$build/CPackConfig.cmake" -B "$scratch/deb" >/dev/null
deb=$(ls "$scratch"/deb/quillmar_*.deb)
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6'
lintian --fail-on error --info "$deb"

dpkg-deb -x "$deb" "$scratch/root"
got=$("$scratch/root/usr/bin/quillmar-lookup" 691)
want=$("$build/cli/quillmar-lookup" 691)
[ -n "$got" ] && [ "$got" = "$want" ] && [[ "$got" == 【错误\ 691】* ]]
echo "installed tree, desktop entry, metainfo, man pages and $(basename "$deb") are in order"
