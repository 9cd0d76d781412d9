#!/usr/bin/env bash
# The Linux window on a Wayland-only session: a headless Weston, no X display,
# no platform named. The window maps with its title and a fixed size (so the
# compositor offers no maximise), a second start ends at once with exit code 0,
# and the guard is free again once the first copy is gone.
# Usage: wayland_test.sh QUILLMAR
set -euo pipefail
quillmar=$1
export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
log=$XDG_RUNTIME_DIR/protocol.log
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR"' EXIT
fail() { echo "wayland_test: $*" >&2; exit 1; }

weston --backend=headless-backend.so --socket=quillmar-test --idle-time=0 >"$XDG_RUNTIME_DIR/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/quillmar-test" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/quillmar-test" ] || fail "weston did not start: $(cat "$XDG_RUNTIME_DIR/weston.log")"
session=(env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=quillmar-test XDG_SESSION_TYPE=wayland)

# The client's side of the protocol tells what it asked the compositor for.
"${session[@]}" WAYLAND_DEBUG=client "$quillmar" 2>"$log" &
first=$!
pids+=("$first")
mapped() { grep -q 'set_title("Quillmar")' "$log" && grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@' "$log"; }
for _ in $(seq 100); do mapped && break; sleep 0.1; done
mapped || fail "no window was mapped"
grep -q 'xdg_toplevel@[0-9]*\.set_min_size(466, 325)' "$log" && grep -q 'xdg_toplevel@[0-9]*\.set_max_size(466, 325)' "$log" ||
  fail "the window's size is not fixed at 466 x 325: $(grep -o 'set_m.._size([0-9, ]*)' "$log" | tr '\n' ' ')"

second=$(timeout 10 "${session[@]}" "$quillmar" 2>&1) || fail "a second start ended with $?"
[ -z "$second" ] || fail "a second start said: $second"
kill -0 "$first" || fail "the first copy did not keep running"

kill "$first"
wait "$first" 2>/dev/null || true
"${session[@]}" "$quillmar" 2>/dev/null &
third=$!
pids+=("$third")
sleep 2
kill -0 "$third" 2>/dev/null || fail "a start after the first copy ended did not run"
echo "the window ran on a Wayland-only session, once"
