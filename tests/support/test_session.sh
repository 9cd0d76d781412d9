# Sourced by the session set-ups: a runtime directory of the test's own,
# removed at the end with every process the test started (pids), killed with
# the signal in kill_signal (TERM unless set), fail, which ends the test
# telling why under test_name, and wait_for, the one way to wait.
. "$(dirname "${BASH_SOURCE[0]}")/../../shell/wait_for.sh"
. "$(dirname "${BASH_SOURCE[0]}")/../../shell/end_jobs.sh"
export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
pids=()
trap 'end_jobs "${kill_signal:-TERM}" "${pids[@]}"; wait 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR"' EXIT
fail() { echo "$test_name: $*" >&2; exit 1; }
