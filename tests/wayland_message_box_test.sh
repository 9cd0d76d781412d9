#!/usr/bin/env bash
# On Wayland the box with the address to copy, which the window shows when no
# browser takes the maker's page, is the main window's child: its xdg_toplevel
# names the main window's as its parent, so that the compositor keeps it above
# the window and does not open it behind. Weston runs on the X display given,
# whose keyboard reaches the window through Weston's X11 output.
# Usage: wayland_message_box_test.sh QUILLMAR   (on an X display of its own)
set -euo pipefail
quillmar=$1
test_name=wayland_message_box_test
. "$(dirname "$0")/support/weston_session.sh"
mkdir "$XDG_RUNTIME_DIR/bin"
printf '#!/bin/sh\nexit 3\n' >"$XDG_RUNTIME_DIR/bin/xdg-open"
chmod +x "$XDG_RUNTIME_DIR/bin/xdg-open"

start_weston quillmar-box --backend=x11-backend.so --use-pixman --width=800 --height=600
"${session[@]}" PATH="$XDG_RUNTIME_DIR/bin:$PATH" WAYLAND_DEBUG=client "$quillmar" 2>"$log" &
pids+=($!)
wait_for 30 grep -Eq 'wl_keyboard@[0-9]+\.enter\(' "$log" || fail "the window never had the keyboard"
toplevels() { grep -Eo 'get_toplevel\(new id xdg_toplevel@[0-9]+\)' "$log" | tr -dc '0-9\n'; }
main=$(toplevels | head -n 1)
# 更新, pressed from the tabs that have the focus first, with the pointer on
# Weston's output so that the X server hands it the keys.
xdotool mousemove 400 300 key --delay 100 Tab Tab Tab Tab space
# Its title comes after its parent, as Qt sets the new window up.
titled_box() {
  local box
  box=$(toplevels | sed -n 2p)
  [ -n "$box" ] && grep -q "xdg_toplevel@$box\.set_title(" "$log" && echo "$box"
}
box=$(wait_for_output 10 titled_box) || fail "no box showed the address to copy"
grep -q "xdg_toplevel@$box\.set_parent(xdg_toplevel@$main)" "$log" ||
  fail "the box's xdg_toplevel@$box has no parent, or not the main window's xdg_toplevel@$main: $(grep -o "xdg_toplevel@$box\.set_parent([^)]*)" "$log")"
echo "the box with the address to copy is the main window's child on Wayland"
