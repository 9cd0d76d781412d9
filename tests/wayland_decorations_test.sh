#!/usr/bin/env bash
# The Linux window under a Wayland compositor that draws title bars itself
# (xdg-decoration, as KWin offers): the window draws none of its own and is
# in the compositor's, at the size of its form.
# Usage: wayland_decorations_test.sh QUILLMAR DECORATING_COMPOSITOR WIDTH HEIGHT
set -euo pipefail
quillmar=$1
compositor=$2
size="$3, $4"
test_name=wayland_decorations_test
. "$(dirname "$0")/support/weston_session.sh"

start_compositor quillmar-decorated env QT_QPA_PLATFORM=offscreen "$compositor" quillmar-decorated
"${session[@]}" WAYLAND_DEBUG=client "$quillmar" 2>"$log" &
pids+=($!)
own_size() { grep -q "xdg_toplevel@[0-9]*\.set_min_size($size)" "$log" && grep -q "xdg_toplevel@[0-9]*\.set_max_size($size)" "$log"; }
wait_for 10 own_size ||
  fail "the window is not its own $size: $(grep -o 'set_m.._size([0-9, ]*)' "$log" | tr '\n' ' ')"
decorated() {
  grep -q 'get_toplevel_decoration(new id zxdg_toplevel_decoration_v1@' "$log" &&
    grep -q 'zxdg_toplevel_decoration_v1@[0-9]*\.configure(2)' "$log"
}
wait_for 10 decorated ||
  fail "the window is not in the compositor's title bar: $(grep -o 'zxdg_toplevel_decoration_v1@[0-9]*\.[a-z_]*([0-9]*)' "$log" | tr '\n' ' ')"
echo "the compositor's title bar, and none of the window's own"
