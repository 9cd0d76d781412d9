# The one way the tests and the scripts wait for something to happen, sourced
# by both. wait_for SECONDS COMMAND [ARG...] runs the command until it
# succeeds, and fails once SECONDS have passed without: the deadline is the
# clock's, however long each try takes on a loaded machine. What stretches
# most under load is a start: the tests give a program or a window thirty
# seconds to come up, and a running one ten to answer.
wait_for() {
  local deadline=$((${EPOCHREALTIME//[!0-9]/} + $1 * 1000000))
  shift
  until "$@"; do
    ((${EPOCHREALTIME//[!0-9]/} < deadline)) || return 1
    sleep 0.1
  done
}

# wait_for_output SECONDS COMMAND [ARG...]: the same, until the command prints
# something, which it passes on. What it says on standard error, or how it
# ends, counts for nothing: a search that meets a window just going may fail.
wait_for_output() {
  local limit=$1
  shift
  printed=
  wait_for "$limit" prints_something "$@" && printf '%s\n' "$printed"
}
prints_something() {
  printed=$("$@" 2>/dev/null) || true
  [ -n "$printed" ]
}
