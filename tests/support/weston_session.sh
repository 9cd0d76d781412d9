# Sourced by the Wayland tests: a runtime directory of their own, removed at
# the end with every process they started (pids), and a Weston on it.
# Before sourcing, set test_name (the name failures are told under).
export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
log=$XDG_RUNTIME_DIR/protocol.log
pids=()
trap 'kill -KILL "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR"' EXIT
fail() { echo "$test_name: $*" >&2; exit 1; }

# start_weston SOCKET ARG...: Weston on that socket, once it takes clients.
# Programs then run in the session of the array session.
start_weston() {
  local socket=$1
  shift
  weston --socket="$socket" --idle-time=0 "$@" >"$XDG_RUNTIME_DIR/weston.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.1; done
  [ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "weston did not start: $(cat "$XDG_RUNTIME_DIR/weston.log")"
  session=(env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland)
}
