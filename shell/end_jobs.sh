# Sourced by the tests and the scripts that start programs in the background.
# still_running PID: whether PID is a background job of this shell that still
# runs. One that has ended is not: once the shell has reaped it, its number is
# free, and on a busy machine soon another program's.
still_running() { [[ " $(jobs -pr | tr '\n' ' ') " == *" $1 "* ]]; }

# end_jobs SIGNAL ID...: sends the signal to each ID that still runs, as its
# process id, or as -ID to the job's process group.
end_jobs() {
  local signal=$1 id
  shift
  for id; do
    if still_running "${id#-}"; then kill -s "$signal" -- "$id" 2>/dev/null || true; fi
  done
}
