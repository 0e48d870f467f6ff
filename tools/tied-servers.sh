# shellcheck shell=bash
# Sourced by the wrappers that run a command with servers of their own
# (tools/with-x-server.sh, tools/with-sound-server.sh): a scratch folder and
# servers that go with the wrapper however it ends, killed outright too.
#   make_tied_scratch NAME         the folder $scratch, removed once the wrapper is gone
#   run_tied SIGNAL COMMAND... &   a server the kernel sends SIGNAL when the wrapper is gone
#   end_tied                       the wrapper's own end: servers stopped, folder removed
# Every command the wrapper starts gets {guard_fd}>&- (see make_tied_scratch).

# Makes the scratch folder $scratch (qm740-NAME.XXXXXX in TMPDIR) and its
# guard. The guard removes the folder once the wrapper is gone, however it
# ended, SIGKILL too: it reads a pipe whose only write end the wrapper holds
# (nothing it starts gets it) and so sees its end-of-file when the wrapper's
# process ends, trapped or not. It ignores the signals a terminal or a test
# runner sends the whole group, so that it lasts as long as the wrapper.
make_tied_scratch() {
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/qm740-$1.XXXXXX") || exit 1
    exec {guard_fd}> >(
        trap '' HUP INT QUIT TERM
        exec >/dev/null
        while read -r _; do :; done
        rm -rf "$scratch"
    )
    guard_pid=$!
}

# Runs COMMAND tied to the wrapper's process: the kernel sends it SIGNAL
# when that process ends, killed outright too (setpriv --pdeathsig). Should
# the wrapper end before the tie is made, COMMAND finds another parent and
# does not start. Only in the background (with &), as a job of the wrapper:
# it takes the place of the shell that runs it.
run_tied() {
    if [ "$BASHPID" = "$$" ]; then
        echo "run_tied runs only in the background" >&2
        exit 2
    fi
    local signal=$1
    shift
    exec setpriv --pdeathsig "$signal" sh -c '[ "$PPID" = "$1" ] && shift && exec "$@"' sh "$$" "$@"
}

# Stops every job of the wrapper still running and waits for it, then
# removes the scratch folder and lets the guard go. Jobs, not process
# numbers: bash sends a job's signal only to its processes it has not seen
# end, so a number another process got since is never hit.
end_tied() {
    local job
    local -a jobs_left
    mapfile -t jobs_left < <(jobs | sed -n 's/^\[\([0-9]*\)\].*/\1/p')
    for job in "${jobs_left[@]}"; do kill "%$job" 2>/dev/null; done
    for job in "${jobs_left[@]}"; do wait "%$job" 2>/dev/null; done
    rm -rf "$scratch"
    exec {guard_fd}>&-
    wait "$guard_pid" 2>/dev/null
}
