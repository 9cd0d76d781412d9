#!/usr/bin/env bash
# A right click on the Linux window's own title bar asks the compositor for its
# window menu, with the serial of the press. Weston runs on the X display given
# (its X11 output has a seat, where the headless one has none), its kiosk shell
# centring the window, and xdotool clicks into its output.
# Usage: wayland_window_menu_test.sh QUILLMAR   (on an X display of its own)
set -euo pipefail
quillmar=$1
test_name=wayland_window_menu_test
. "$(dirname "$0")/support/weston_session.sh"

output=(800 600)
start_weston quillmar-menu --backend=x11-backend.so --use-pixman --shell=kiosk-shell.so \
  --width="${output[0]}" --height="${output[1]}"
"${session[@]}" WAYLAND_DEBUG=client "$quillmar" 2>"$log" &
pids+=($!)
wait_for 30 grep -Eq 'wl_surface@[0-9]*\.attach\(wl_buffer@' "$log" || fail "no window was mapped"
read -r width height < <(grep -o 'set_min_size([0-9]*, [0-9]*)' "$log" | head -n 1 | tr -c '0-9\n' ' ')
# Weston's output window sits at the display's corner, the window in its middle.
x=$(((output[0] - width) / 2 + 20)) y=$(((output[1] - height) / 2 + 10))
# Until the shell has placed the window the pointer may land beside it; each
# try moves it anew, ending on the point, and waits for the enter it brings.
enters() { xdotool mousemove "$((x + 1))" "$y" mousemove "$x" "$y" && grep -Eq 'wl_pointer@[0-9]*\.enter\(' "$log"; }
wait_for 10 enters || fail "the pointer never entered the window"
xdotool click 3
wait_for 10 grep -Eq 'show_window_menu\(' "$log" || fail "a right click on the title bar did not ask for the compositor's window menu"
# At the point clicked, with the serial of the press, which the compositor
# checks the request against.
press=$(grep -o 'wl_pointer@[0-9]*\.button([0-9]*, [0-9]*, 273, 1)' "$log" | tail -n 1 | sed 's/.*button(\([0-9]*\),.*/\1/')
grep -q "xdg_toplevel@[0-9]*\.show_window_menu(wl_seat@[0-9]*, $press, 20, 10)" "$log" ||
  fail "the window menu was asked for as $(grep -o 'show_window_menu(.*)' "$log"), not at 20, 10 with the press's serial $press"
echo "a right click on the title bar asked for the compositor's window menu"
