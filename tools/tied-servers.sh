# shellcheck shell=bash
# Sourced by the wrappers that run a command with servers of their own
# (tools/with-x-server.sh, tools/with-sound-server.sh): a scratch folder and
# servers that go with the wrapper however it ends, killed outright too, and
# also when a test runner's time-out kills its whole process group or its
# whole process tree at once.
#   make_tied_scratch NAME         the folder $scratch, removed once the wrapper and its servers are gone
#   run_tied SIGNAL COMMAND... &   a server the kernel sends SIGNAL when the wrapper is gone
#   run_tied_command COMMAND...    the wrapper's command, to its end; returns its status
#   end_tied                       the wrapper's own end: servers stopped, folder removed
# What the wrapper starts that is no server and may outlast a moment gets
# {guard_fd}>&- (see make_tied_scratch).

# Makes the scratch folder $scratch (qm740-NAME.XXXXXX in TMPDIR) through
# its guard (tools/tied-servers-guard.sh), which removes it once the wrapper
# and its servers are gone, however they ended. The guard reads a pipe whose
# write ends only the wrapper and its servers hold (run_tied leaves it to
# them, whatever else runs long closes it) and sees its end-of-file when the
# last of them has ended, killed outright too. Nothing that kills the
# wrapper's process group or process tree at once reaches the guard: it
# makes the folder only once it has left both, so no folder is ever left
# without its guard. mktemp only draws the name; the guard's mkdir makes
# the folder, and fails should the name be taken.
make_tied_scratch() {
    scratch=$(mktemp -u -d "${TMPDIR:-/tmp}/qm740-$1.XXXXXX") || exit 1
    exec {guard_fd}> >(exec setsid -w "$(dirname "${BASH_SOURCE[0]}")/tied-servers-guard.sh" "$scratch")
    if ! wait "$!"; then
        echo "$0: the scratch folder $scratch could not be made" >&2
        exit 1
    fi
    exec {guard_ended}<"$scratch/guard-ended"
}

# Runs COMMAND tied to the wrapper's process: the kernel sends it SIGNAL
# when that process ends, killed outright too (setpriv --pdeathsig). Should
# the wrapper end before the tie is made, COMMAND finds another parent and
# does not start. Only in the background (with &), as a job of the wrapper:
# it takes the place of the shell that runs it. COMMAND holds the guard's
# pipe, so the scratch folder stays until it has ended.
run_tied() {
    if [ "$BASHPID" = "$$" ]; then
        echo "run_tied runs only in the background" >&2
        exit 2
    fi
    local signal=$1
    shift
    exec setpriv --pdeathsig "$signal" sh -c '[ "$PPID" = "$1" ] && shift && exec "$@"' sh "$$" "$@"
}

# Runs the wrapper's COMMAND with its input and returns its status once it
# has ended. It is tied to the wrapper as the servers are (sent TERM when
# the wrapper's process is gone), but does not hold the guard's pipe. As a
# job waited for, not in the foreground: a signal the wrapper traps is
# handled at once, not only once the command has ended.
run_tied_command() {
    run_tied TERM "$@" <&0 {guard_fd}>&- &
    wait "$!"
}

# Stops every job of the wrapper still running and waits for it, then lets
# go of the guard's pipe and waits until the guard has removed the scratch
# folder. Jobs, not process numbers: bash sends a job's signal only to its
# processes it has not seen end, so a number another process got since is
# never hit.
end_tied() {
    local job
    local -a jobs_left
    mapfile -t jobs_left < <(jobs | sed -n 's/^\[\([0-9]*\)\].*/\1/p')
    for job in "${jobs_left[@]}"; do kill "%$job" 2>/dev/null; done
    for job in "${jobs_left[@]}"; do wait "%$job" 2>/dev/null; done
    exec {guard_fd}>&-
    read -r -u "$guard_ended" _
}
