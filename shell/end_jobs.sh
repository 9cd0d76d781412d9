# Sourced by the tests and the scripts that start programs in the background.
# end_jobs SIGNAL ID...: sends the signal to each ID that is a background job
# of this shell still running, as its process id, or as -ID to the job's
# process group. A job that has ended is left alone: once the shell has
# reaped it, its number is free, and on a busy machine soon another program's.
end_jobs() {
  local signal=$1 id running
  shift
  running=" $(jobs -pr | tr '\n' ' ') "
  for id; do
    if [[ $running == *" ${id#-} "* ]]; then kill -s "$signal" -- "$id" 2>/dev/null || true; fi
  done
}
