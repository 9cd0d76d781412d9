# Sourced by the tests that need a real window manager: openbox managing the
# display in DISPLAY, in a session of the test's own (test_session.sh).
# Before sourcing, set test_name (the name failures are told under).
. "$(dirname "${BASH_SOURCE[0]}")/test_session.sh"

openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
managing() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for 30 managing || fail "openbox did not start"
