# Sourced by the Wayland tests' sessions and by scripts/screenshot-wayland:
# start_compositor SOCKET COMMAND...: the compositor, once it takes clients on
# that socket in XDG_RUNTIME_DIR, with its pid added to pids and its output in
# compositor.log there; fail is told when it does not start. Programs then run
# in the session of the array session.
. "$(dirname "${BASH_SOURCE[0]}")/wait_for.sh"
start_compositor() {
  local socket=$1
  shift
  "$@" >"$XDG_RUNTIME_DIR/compositor.log" 2>&1 &
  pids+=($!)
  wait_for 30 test -S "$XDG_RUNTIME_DIR/$socket" || fail "the compositor did not start: $(cat "$XDG_RUNTIME_DIR/compositor.log")"
  session=(env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland)
}

# start_weston SOCKET ARG...: Weston on that socket.
start_weston() { start_compositor "$1" weston --socket="$1" --idle-time=0 "${@:2}"; }
