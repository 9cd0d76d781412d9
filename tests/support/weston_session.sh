# Sourced by the Wayland tests: a session of the test's own (test_session.sh),
# the client's protocol log in log, and a compositor started on it
# (shell/compositor.sh).
# Before sourcing, set test_name (the name failures are told under).
kill_signal=KILL
. "$(dirname "${BASH_SOURCE[0]}")/test_session.sh"
log=$XDG_RUNTIME_DIR/protocol.log
. "$(dirname "${BASH_SOURCE[0]}")/../../shell/compositor.sh"
