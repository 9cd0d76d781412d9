#!/usr/bin/env bash
# The Linux window's message boxes under a real window manager: openbox
# offers to close them and to move them, never to maximise or resize them,
# and keeps the box the main window opened above it.
# Both boxes are judged: the address to copy when no browser takes the
# maker's page and the start-up error, with the main window beside them.
# Usage: message_box_frame_test.sh QUILLMAR, on the display in DISPLAY
set -euo pipefail
quillmar=$1
test_name=message_box_frame_test
. "$(dirname "$0")/support/openbox_session.sh"
mkdir "$XDG_RUNTIME_DIR/bin"
# No browser takes the address: the window shows it in a box to copy.
printf '#!/bin/sh\nexit 3\n' >"$XDG_RUNTIME_DIR/bin/xdg-open"
chmod +x "$XDG_RUNTIME_DIR/bin/xdg-open"

# What openbox offers for a window, once it manages it.
actions_of() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed -n 's/.*= //p'; }
allowed() { wait_for_output 10 actions_of "$1" || fail "openbox did not manage the window $1"; }

# What became of a program whose window never showed.
fate_of() {
  if still_running "$1"; then echo "it runs, with the windows: $(xdotool search --pid "$1" | tr '\n' ' ')"; else echo "it ended"; fi
}

env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb PATH="$XDG_RUNTIME_DIR/bin:$PATH" "$quillmar" &
pids+=($!)
main=$(timeout 60 xdotool search --sync --onlyvisible --pid "${pids[-1]}" | head -n 1) ||
  fail "the window never showed: $(fate_of "${pids[-1]}")"
main_actions=$(allowed "$main")
[[ $main_actions != *MAXIMIZE* ]] || fail "openbox offers to maximise the main window: $main_actions"
# 更新, clicked by the keyboard from the tabs that have the focus first.
xdotool windowactivate --sync "$main" key --delay 100 Tab Tab Tab Tab space
other_window() { xdotool search --onlyvisible --pid "${pids[-1]}" | grep -vx "$main" | head -n 1; }
box=$(wait_for_output 10 other_window) || fail "no box showed the address to copy"
# The main window's own box, which the window manager keeps above it.
owner=$(xprop -id "$box" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
[ "$((owner))" = "$main" ] || fail "the box is kept above $(xprop -id "$box" WM_TRANSIENT_FOR), not the main window $main"
box_actions=$(allowed "$box")
[[ $box_actions == *_NET_WM_ACTION_CLOSE* ]] || fail "openbox offers no close on the box: $box_actions"
[[ $box_actions != *MAXIMIZE* && $box_actions != *RESIZE* ]] || fail "openbox offers to maximise or resize the box: $box_actions"

# A lock that cannot be trusted: the start-up error, a box with no window above it.
mkdir -m 770 "$XDG_RUNTIME_DIR/quillmar-$(id -u)"
env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR= TMPDIR="$XDG_RUNTIME_DIR" QT_QPA_PLATFORM=xcb "$quillmar" 2>/dev/null &
pids+=($!)
error=$(timeout 60 xdotool search --sync --onlyvisible --pid "${pids[-1]}" | head -n 1) ||
  fail "no start-up error showed: $(fate_of "${pids[-1]}")"
error_actions=$(allowed "$error")
[[ $error_actions == *_NET_WM_ACTION_CLOSE* ]] || fail "openbox offers no close on the start-up error: $error_actions"
[[ $error_actions != *MAXIMIZE* && $error_actions != *RESIZE* ]] ||
  fail "openbox offers to maximise or resize the start-up error: $error_actions"
echo "openbox offers no maximise on the window or its boxes"
