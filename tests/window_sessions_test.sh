#!/usr/bin/env bash
# The Linux window in two login sessions of one user, on two X displays that
# share one runtime directory: each session gets a window of its own. Under a
# real window manager, a second start in a session brings that session's
# window forward, raised and active, from under another window and from
# minimised, and ends with exit code 0 and nothing said.
# Usage: window_sessions_test.sh QUILLMAR, on the display in DISPLAY with a
# second one in OTHER_DISPLAY
set -euo pipefail
quillmar=$1
test_name=window_sessions_test
. "$(dirname "$0")/support/openbox_session.sh"
in_session() {  # SESSION DISPLAY COMMAND..., in the background: the process is the command
  exec env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_SESSION_ID="$1" DISPLAY="$2" "${@:3}"
}
# The visible window of a process, once it has one.
window_of() { DISPLAY=$1 timeout 10 xdotool search --sync --onlyvisible --pid "$2" | head -n 1; }
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
on_top_is() { [ "$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*[ ,]//')" = "$(printf '0x%x' "$1")" ]; }
in_front_is() { active_is "$1" && on_top_is "$1"; }

in_session here "$DISPLAY" "$quillmar" &
pids+=($!)
mine=$(window_of "$DISPLAY" $!) || true
[ -n "$mine" ] || fail "the first session got no window"
in_session there "$OTHER_DISPLAY" "$quillmar" &
pids+=($!)
theirs=$(window_of "$OTHER_DISPLAY" $!) || true
[ -n "$theirs" ] || fail "the second session, beside the first, got no window"

# A third session's window is the one put on top.
in_session above "$DISPLAY" "$quillmar" &
pids+=($!)
cover=$(window_of "$DISPLAY" $!) || true
[ -n "$cover" ] || fail "the covering window did not appear"

for hidden in covered minimised; do
  xdotool windowactivate --sync "$cover"
  [ "$hidden" = minimised ] && xdotool windowminimize --sync "$mine"
  active_is "$cover" || fail "the window manager did not give the covering window the focus"
  said=$(timeout 10 env -u XDG_ACTIVATION_TOKEN QT_QPA_PLATFORM=xcb XDG_SESSION_ID=here "$quillmar" 2>&1) ||
    fail "a second start with the window $hidden ended with $?"
  [ -z "$said" ] || fail "a second start said: $said"
  wait_for 10 in_front_is "$mine" || true
  active_is "$mine" || fail "a second start did not make the $hidden window active"
  on_top_is "$mine" || fail "a second start did not raise the $hidden window"
done
echo "one window a session, brought forward by a second start"
