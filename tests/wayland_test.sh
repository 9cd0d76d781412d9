#!/usr/bin/env bash
# The Linux window on a Wayland-only session: a headless Weston, no X display,
# no platform named. The window maps with its title and a fixed size, in its
# own title bar and border with no decoration of Qt's around it (Qt's offers
# maximise); a second start has it activated where the compositor allows it
# and ends at once with exit code 0, and the guard is free again once the
# first copy is gone. The title bar's own tests then run there too.
# Usage: wayland_test.sh QUILLMAR TITLE_BAR_TESTS WIDTH HEIGHT BAR_HEIGHT
#   (the window's size in the form, and its title bar's height at the session's font)
set -euo pipefail
quillmar=$1
title_bar_tests=$2
# Under the title bar, in a border of one pixel.
size="$(($3 + 2)), $(($4 + $5 + 2))"
test_name=wayland_test
. "$(dirname "$0")/support/weston_session.sh"
start_weston quillmar-test --backend=headless-backend.so

# The client's side of the protocol tells what it asked the compositor for.
"${session[@]}" WAYLAND_DEBUG=client "$quillmar" 2>"$log" &
first=$!
pids+=("$first")
mapped() { grep -q 'set_title("Quillmar")' "$log" && grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@' "$log"; }
wait_for 30 mapped || fail "no window was mapped"
# Fixed at that size, and buffers of just that size.
grep -q "xdg_toplevel@[0-9]*\.set_min_size($size)" "$log" && grep -q "xdg_toplevel@[0-9]*\.set_max_size($size)" "$log" ||
  fail "the window's size is not fixed at $size: $(grep -o 'set_m.._size([0-9, ]*)' "$log" | tr '\n' ' ')"
buffers=$(grep -o 'create_buffer(new id wl_buffer@[0-9]*, [0-9]*, [0-9]*, [0-9]*' "$log" | sed 's/.*, \([0-9]*\), \([0-9]*\)$/\1, \2/' | sort -u)
[ "$buffers" = "$size" ] || fail "the window was drawn in buffers of $(echo $buffers), not $size alone"

second=$(timeout 10 "${session[@]}" XDG_ACTIVATION_TOKEN=quillmar-test-token "$quillmar" 2>&1) ||
  fail "a second start ended with $?"
[ -z "$second" ] || fail "a second start said: $second"
kill -0 "$first" || fail "the first copy did not keep running"
# Where the compositor offers xdg-activation (Weston 10 does not),
# the first copy asks for it with the second start's token.
if grep -q '"xdg_activation_v1"' "$log"; then
  asked='xdg_activation_v1@[0-9]*\.activate("quillmar-test-token", wl_surface@'
  wait_for 10 grep -q "$asked" "$log" || fail "a second start did not have the window activated"
fi
# Given no token, a second start asks the compositor for one where it offers
# xdg-activation; its side of the protocol shows that it looked.
asking=$XDG_RUNTIME_DIR/second.log
timeout 10 "${session[@]}" WAYLAND_DEBUG=client "$quillmar" 2>"$asking" || fail "a second start with no token ended with $?"
grep -q 'wl_display@1\.get_registry(' "$asking" || fail "a second start with no token did not look for xdg-activation"
! grep -q '"xdg_activation_v1"' "$asking" || grep -q 'xdg_activation_v1@[0-9]*\.get_activation_token(' "$asking" ||
  fail "a second start with no token did not ask the compositor for one"
! grep -v '^\[' "$asking" || fail "a second start with no token said more than its protocol"

kill "$first"
wait "$first" 2>/dev/null || true
"${session[@]}" WAYLAND_DEBUG=client "$quillmar" 2>"$log" &
third=$!
pids+=("$third")
wait_for 30 mapped && kill -0 "$third" 2>/dev/null || fail "a start after the first copy ended showed no window"
kill "$third"

# Leaks are the offscreen run's to find: Qt's Wayland plugin leaves its
# protocol objects to the end of the process, and is unloaded before the check.
timeout 40 "${session[@]}" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$title_bar_tests" 2>"$log" ||
  fail "the title bar's tests failed on Wayland ($?): $(grep -v '^\[' "$log" | tail -n 20)"
grep -q 'xdg_toplevel@[0-9]*\.set_minimized()' "$log" || fail "minimise did not ask the compositor to minimise"
echo "the window ran on a Wayland-only session, once"
