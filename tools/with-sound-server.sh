#!/usr/bin/env bash
# Runs a command with a private sound server, as the sound tests play: a
# PulseAudio of its own with a null sink "qm740null" as its only and default
# output, whose monitor the tests record. The server keeps its socket, its
# runtime files, its home and its cookie in a scratch folder, reads none of
# the user's configuration, stays off the session bus, and is stopped when
# the command ends. Every call gets a server of its own, so test programs
# that run side by side never hear each other; a server that runs already
# (a desktop's PulseAudio or PipeWire) is never touched. The server, the
# command and the scratch folder go with this script however it ends, killed
# outright too, its whole process group or tree at once as well; the server
# keeps everything it writes in that folder.
#   tools/with-sound-server.sh COMMAND [ARGS...]
# Exits with the command's status. When no server can be started it says
# why and exits 1: the sound tests never fall back to another server.
# Sets PULSE_SERVER to the private server for the command, and
# QM740_PRIVATE_SOUND_SERVER to the same: the sound tests play only where
# the two agree.
set -u
SINK=qm740null
say() { echo "sound server: $*" >&2; }

if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
fi
if ! command -v pulseaudio >/dev/null 2>&1; then
    say "pulseaudio is not installed (bash tools/build.sh deps installs it); the sound tests need it"
    exit 1
fi

# The scratch folder, the server, the drain of its log and the command go
# with this script however it ends (tools/tied-servers.sh).
# shellcheck source=tools/tied-servers.sh
source "$(dirname "${BASH_SOURCE[0]}")/tied-servers.sh"
make_tied_scratch sound
trap end_tied EXIT
trap 'exit 130' INT TERM

mkdir "$scratch/home" "$scratch/runtime"
socket="$scratch/native"
# Only what the tests need: the socket (anyone who reaches it may play: it
# is in this folder, which only its owner can enter) and the null sink.
cat >"$scratch/server.pa" <<EOF
load-module module-native-protocol-unix auth-anonymous=1 socket="$socket"
load-module module-null-sink sink_name=$SINK
set-default-sink $SINK
EOF

# A clean environment: no DISPLAY or session bus (a desktop's PulseAudio owns
# its names there, and D-Bus would start a bus on the display), the scratch
# folder as home and runtime folder, and an empty daemon.conf in place of the
# system's and the user's. Run as root it warns that it is meant for users,
# and runs. It never leaves on its own (--exit-idle-time=-1), so it is tied
# to this script's process: the kernel kills it when that process ends,
# killed outright too.
mkfifo "$scratch/log"
run_tied KILL env -i PATH="$PATH" HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" \
    PULSE_RUNTIME_PATH="$scratch/runtime" PULSE_STATE_PATH="$scratch/home" PULSE_CONFIG=/dev/null \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus" \
    pulseaudio -n -F "$scratch/server.pa" --daemonize=no --use-pid-file=no --system=false \
    --exit-idle-time=-1 --log-target=stderr --log-level=info 2>"$scratch/log" &

# The server says when it has loaded everything and accepts clients; its log
# is read until then, and kept draining into a file after.
exec {log_fd}<"$scratch/log"
ready=0
until [ "$SECONDS" -ge 30 ]; do
    IFS= read -r -t 10 -u "$log_fd" line || break
    echo "$line" >>"$scratch/server.log"
    case $line in *"Daemon startup complete"*) ready=1; break ;; esac
done
if [ "$ready" != 1 ]; then
    say "PulseAudio did not start:"
    cat "$scratch/server.log" >&2
    exit 1
fi
cat <&"$log_fd" >>"$scratch/server.log" {guard_fd}>&- &
exec {log_fd}<&-

# The command reaches only this server: its address, a cookie of its own
# (never one written into the user's home), no client.conf of the user's, and
# no sink or source named from outside.
unset PULSE_SINK PULSE_SOURCE
export PULSE_SERVER="unix:$socket" PULSE_COOKIE="$scratch/cookie" PULSE_CLIENTCONFIG=/dev/null
export QM740_PRIVATE_SOUND_SERVER="$PULSE_SERVER"
run_tied_command "$@"
