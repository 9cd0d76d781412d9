#!/usr/bin/env bash
# A version that the release date and the Windows version fields cannot be
# made of stops the configure, naming the version, before any file is built.
# Usage: version_form_test.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
source=$1 scratch=$2
for version in 1.1.0 1.0 1.0.2011051 1.0.20111301 1.0.20110532 70000.0.20110513 1.70000.20110513 v1.0.20110513; do
  rm -rf "$scratch"
  if out=$(cmake -S "$source" -B "$scratch" -G Ninja -DQUILLMAR_VERSION="$version" 2>&1); then
    echo "version $version configured" >&2
    exit 1
  fi
  grep -qF "QUILLMAR_VERSION \"$version\" is not MAJOR.MINOR.YYYYMMDD" <<<"$out" ||
    { echo "version $version failed otherwise: $out" >&2; exit 1; }
done
rm -rf "$scratch"
echo "every malformed version is refused by name"
