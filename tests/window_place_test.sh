#!/usr/bin/env bash
# The Linux window under a real window manager on a 1024 x 768 screen:
# centred where it fits, and at 250 %, where it does not, its frame's corner
# on the screen, so that the title bar can be reached.
# Usage: window_place_test.sh QUILLMAR, on the display in DISPLAY
set -euo pipefail
quillmar=$1
test_name=window_place_test
. "$(dirname "$0")/support/openbox_session.sh"

# Sets left, top, width and height to the window's frame at the given
# scale, once the window manager has framed it.
shown_window() { xdotool search --onlyvisible --pid "$1" | head -n 1; }
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,; }
frame_at() {
  env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$1" "$quillmar" &
  local started=$! window extents
  pids+=("$started")
  # A search that meets a window just going ends in an X error: it is asked again.
  window=$(wait_for_output 30 shown_window "$started") || fail "no window at scale $1"
  extents=$(wait_for_output 10 frame_extents "$window") || fail "the window manager did not frame the window at scale $1"
  read -r left right top bottom <<<"$extents"
  read -r left top width height < <(xwininfo -id "$window" | awk -v l="$left" -v r="$right" -v t="$top" -v b="$bottom" '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF }
    END { print x - l, y - t, w + l + r, h + t + b }')
  kill "$started"
  wait "$started" 2>/dev/null || true
}

frame_at 1
[ $((2 * left + width - 1024)) -ge -2 ] && [ $((2 * left + width - 1024)) -le 2 ] &&
  [ $((2 * top + height - 768)) -ge -50 ] && [ $((2 * top + height - 768)) -le 50 ] ||
  fail "at 100 % the frame at $left,$top (${width}x$height) is not centred on the screen"
frame_at 2.5
[ "$left" -eq 0 ] && [ "$top" -eq 0 ] ||
  fail "at 250 % the frame at $left,$top (${width}x$height) leaves the title bar off the screen"
echo "centred where it fits; its title bar on the screen where it does not"
