# Sourced by the tests and the scripts that start programs in the background.
# running_jobs: the process ids of this shell's background jobs that still
# run, each between spaces. One that has ended is not among them: once the
# shell has reaped it, its number is free, and on a busy machine soon
# another program's.
running_jobs() { echo " $(jobs -pr | tr '\n' ' ') "; }
still_running() { [[ $(running_jobs) == *" $1 "* ]]; }

# end_jobs SIGNAL ID...: sends the signal to each ID that still runs, as its
# process id, or as -ID to the job's process group.
end_jobs() {
  local signal=$1 id running
  shift
  running=$(running_jobs)
  for id; do
    if [[ $running == *" ${id#-} "* ]]; then kill -s "$signal" -- "$id" 2>/dev/null || true; fi
  done
}
