#!/usr/bin/env bash
# The banner carries the host the build is configured for: drawn for another
# host, it differs from the build's, and only below the name's baseline,
# where the host is written.
# Usage: banner_host_test.sh CONVERT RSVG_CONVERT MAKE_BANNER BUILD_BANNER SCRATCH WIDTHxHEIGHT
#   (the banner strip's size in the form)
set -euo pipefail
convert=$1 rsvg=$2 make_banner=$3 banner=$4 scratch=$5 size=$6
mkdir -p "$scratch"
"$make_banner" "$convert" "$rsvg" www.example.org 1 "$size" "$scratch/other.jpg"
# The bounding box of the pixels that differ, as WIDTHxHEIGHT+X+Y; 0x0 when none do.
box=$("$convert" "$banner" "$scratch/other.jpg" -compose difference -composite -threshold 0 -format '%@' info:)
[[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || { echo "no difference box: $box" >&2; exit 1; }
width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]} top=${BASH_REMATCH[4]}
[ "$width" -gt 1 ] && [ "$height" -gt 1 ] || { echo "the banner does not change with the host" >&2; exit 1; }
# The name stands on row 40.
[ "$top" -gt 40 ] || { echo "another host changes the banner above the host's strip: $box" >&2; exit 1; }
echo "the banner's host strip, $box, follows the configured host"
