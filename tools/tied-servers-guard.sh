#!/usr/bin/env bash
# The guard of a wrapper's scratch folder (tools/tied-servers.sh): removes
# the folder once the wrapper and every server tied to it are gone, however
# they ended, killed outright too, one by one or all at once.
#   setsid -w tools/tied-servers-guard.sh FOLDER <PIPE
# Makes FOLDER, which must not exist yet, and in it the FIFO guard-ended,
# which the guard holds open until it has removed FOLDER: a reader sees its
# end-of-file when the guard is done. Exits 0 once the guard runs on its
# own (1 when FOLDER could not be made), so its starter knows when the
# guard no longer belongs to the process group it was started in (setsid
# gave it a session of its own), nor to the starter's process tree (its
# parent, this script, has ended). A test runner's time-out kills a whole
# group or a whole tree at once; the guard is in neither.
# It then reads PIPE to its end-of-file, which comes when every process
# holding the write end has ended: the wrapper and the servers it started.
# They are gone, so nothing writes into FOLDER any more: it is removed.
set -u
folder=$1

mkdir -m 700 -- "$folder" || exit 1
# Held on descriptor 3 by the guard (and what it starts) to its end.
if ! mkfifo -m 600 -- "$folder/guard-ended" || ! exec 3<>"$folder/guard-ended"; then
    rm -rf -- "$folder"
    exit 1
fi
{
    while read -r _; do :; done
    rm -rf -- "$folder"
} <&0 >/dev/null 2>&1 &
