# Sourced by the Wayland tests: a session of the test's own (test_session.sh),
# the client's protocol log in log, and a compositor started on it.
# Before sourcing, set test_name (the name failures are told under).
kill_signal=KILL
. "$(dirname "${BASH_SOURCE[0]}")/test_session.sh"
log=$XDG_RUNTIME_DIR/protocol.log

# start_compositor SOCKET COMMAND...: the compositor, once it takes clients on
# that socket. Programs then run in the session of the array session.
start_compositor() {
  local socket=$1
  shift
  "$@" >"$XDG_RUNTIME_DIR/compositor.log" 2>&1 &
  pids+=($!)
  wait_for 10 test -S "$XDG_RUNTIME_DIR/$socket" || fail "the compositor did not start: $(cat "$XDG_RUNTIME_DIR/compositor.log")"
  session=(env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland)
}

# start_weston SOCKET ARG...: Weston on that socket.
start_weston() { start_compositor "$1" weston --socket="$1" --idle-time=0 "${@:2}"; }
