#!/usr/bin/env bash
# The Linux window follows its Wayland seat's pointer as it comes and goes: a
# right click on its own title bar asks for the compositor's window menu with
# the press's serial after the mouse came back, and when the mouse appeared
# only after the start. Idle, it is not woken for its pointer at all.
# Usage: wayland_seat_test.sh QUILLMAR SEAT_COMPOSITOR
set -euo pipefail
quillmar=$1
compositor=$2
test_name=wayland_seat_test
. "$(dirname "$0")/support/weston_session.sh"

mkfifo "$XDG_RUNTIME_DIR/commands"
answers=$XDG_RUNTIME_DIR/answers
QT_QPA_PLATFORM=offscreen "$compositor" quillmar-seat <"$XDG_RUNTIME_DIR/commands" >"$answers" 2>"$XDG_RUNTIME_DIR/compositor.log" &
pids+=($!)
exec 3>"$XDG_RUNTIME_DIR/commands"
wait_for 30 test -S "$XDG_RUNTIME_DIR/quillmar-seat" || fail "the compositor did not start: $(cat "$XDG_RUNTIME_DIR/compositor.log")"
# tell COMMAND: the compositor's answer to it in answer, once it has given it.
told=0
answered() { [ "$(wc -l <"$answers")" -ge "$told" ]; }
tell() {
  echo "$1" >&3
  told=$((told + 1))
  wait_for 10 answered || fail "the compositor did not answer \"$1\""
  answer=$(sed -n "${told}p" "$answers")
}
session=(env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=quillmar-seat XDG_SESSION_TYPE=wayland WAYLAND_DEBUG=client)
pointers() { grep -c 'wl_seat@[0-9]*\.get_pointer(new id' "$log" || true; }
pointers_reach() { [ "$(pointers)" -ge "$1" ]; }
# The compositor takes a pointer some time after the client asked for it; a
# click sent before then passes that pointer by.
compositor_holds() {
  tell pointers
  [ "${answer#pointers }" -ge "$1" ]
}
# to_window COMMAND: tell the window's pointer COMMAND, once the compositor has
# taken the window, which it does a while after the window has drawn.
window_took() { tell "$1"; [ "$answer" != "no window" ]; }
to_window() { wait_for 10 window_took "$1" || fail "the compositor took no window for \"$1\""; }
# A right click on the title bar, 20 by 10 pixels into the window, asks for
# the window menu with that press's serial.
menu_for_a_click() {
  to_window "click 20 10"
  local press=${answer#pressed }
  wait_for 10 grep -q "show_window_menu(wl_seat@[0-9]*, $press, 20, 10)" "$log" ||
    fail "$1: the window menu was asked for as $(grep -o 'show_window_menu(.*)' "$log" | tr '\n' ' '), not for the press $press"
}
start() {
  "${session[@]}" "$quillmar" 2>"$log" &
  pids+=($!)
  window=$!
  wait_for 30 grep -qs 'wl_surface@[0-9]*\.attach(wl_buffer@' "$log" || fail "no window was mapped"
}

start
# Each takes it as it handles the seat, which need not be before the first frame.
wait_for 10 pointers_reach 2 || fail "the window and Qt did not both take the seat's pointer at the start: $(pointers)"
menu_for_a_click "at the start"
[ "$(pointers)" -eq 2 ] || fail "more than the window and Qt took the seat's pointer at the start: $(pointers)"

# Idle: no timer wakes the window. Its main thread's voluntary switches stay
# put while nothing happens, once the first paint and click have settled.
switches() { sed -n 's/^voluntary_ctxt_switches:[[:space:]]*//p' "/proc/$window/status"; }
to_window "enter 30 10"
sleep 1
before=$(switches)
sleep 3
after=$(switches)
[ $((after - before)) -le 1 ] || fail "the idle window woke $((after - before)) times in 3 seconds"

# The mouse is unplugged and plugged in again: Qt lets its pointer go and takes
# a new one at once; the window takes one as the pointer comes in.
tell "pointer off"
tell "pointer on"
wait_for 10 pointers_reach 3 || fail "Qt did not take the pointer that came back"
to_window "enter 20 10"
wait_for 10 pointers_reach 4 || fail "the window did not take the pointer that came back: $(pointers) asked for"
wait_for 10 compositor_holds 2 || fail "the compositor did not take both pointers that came back: $answer"
menu_for_a_click "after the mouse came back"

# A mouse first plugged in after the start.
# This window must have ended first: while it lives it still takes the seat's
# pointers and writes the shared log, which would count as the next one's.
kill "$window"
wait "$window" || true
tell "pointer off"
start
tell "pointer on"
wait_for 10 pointers_reach 1 || fail "Qt did not take the pointer that appeared"
to_window "enter 20 10"
wait_for 10 pointers_reach 2 || fail "the window did not take the pointer that appeared after the start: $(pointers) asked for"
wait_for 10 compositor_holds 2 || fail "the compositor did not take both pointers that appeared: $answer"
menu_for_a_click "with a mouse plugged in after the start"
echo "the window followed its seat's pointer, and idled without a wake-up"
