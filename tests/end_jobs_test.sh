#!/usr/bin/env bash
# The tests' clean-up ends only their background jobs that still run: a job
# that has ended, whose number another program has since been given, is left
# alone, and one that runs is ended. It runs in a process-id namespace of its
# own, where it hands a number out again as a busy machine does once its
# numbers wrap round.
# Usage: end_jobs_test.sh
set -euo pipefail
if [ "${1:-}" != inside ]; then
  exec unshare --user --map-root-user --pid --fork --mount-proc bash "$0" inside
fi
. "$(dirname "$0")/../shell/wait_for.sh"
. "$(dirname "$0")/../shell/end_jobs.sh"
fail() { echo "end_jobs_test: $*" >&2; exit 1; }
reaped() { ! still_running "$1"; }

true &
ended=$!
sleep 60 &
running=$!
wait_for 10 reaped "$ended" || fail "the job that ended still counts as running"
# Started by a shell that then ends, the other program is no job of this one.
other=$(echo $((ended - 1)) >/proc/sys/kernel/ns_last_pid; sleep 60 >/dev/null 2>&1 & echo $!)
[ "$other" = "$ended" ] || fail "the other program was given $other, not the ended job's $ended"

end_jobs KILL "$ended" "$running"
code=0
wait "$running" 2>/dev/null || code=$?
[ "$code" = 137 ] || fail "the running job ended with $code, not by the signal"
kill -0 "$other" 2>/dev/null || fail "the other program given the ended job's number was ended too"
kill "$other"
echo "ended the running job and left the program given the ended one's number"
