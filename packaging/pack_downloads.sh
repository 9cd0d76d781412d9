#!/usr/bin/env bash
# Packs a built tree's downloads beside its Windows ones, in BUILD_DIR/windows/packages:
# the Debian package, SHA256SUMS of it and of the Windows downloads, then the
# web page's two forms, which show those sums, and their own sums last.
# Usage: pack_downloads.sh BUILD_DIR
set -euo pipefail
build=$1
downloads=$build/windows/packages
# As dpkg-buildpackage does: cpack gives the package's members and folders
# whatever modes the umask lets through.
umask 022
(cd "$build" && cpack -G DEB >/dev/null)
cp "$build"/quillmar_*.deb "$downloads"
(cd "$downloads" && sha256sum quillmar-*-{windows-setup.exe,windows-x64.zip,windows-x86.zip} quillmar_*.deb >SHA256SUMS)
cmake --build "$build" --target web_packages >/dev/null
(cd "$downloads" && sha256sum quillmar-*-web.zip quillmar-*[0-9].html >>SHA256SUMS && sha256sum --check --quiet SHA256SUMS)
