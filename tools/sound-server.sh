#!/usr/bin/env bash
# A sound server for the tests that play real audio: PulseAudio with a null
# sink "qm740null" as the default output, whose monitor the tests record.
#   tools/sound-server.sh start   start one (or use the running one), add the sink
#   tools/sound-server.sh stop    stop the server, if start started it
# Never fails: without a server the sound tests skip and say why.
set -u
SINK=qm740null
PIDFILE="${TMPDIR:-/tmp}/qm740-pulseaudio.pid"

say() { echo "sound server: $*"; }

start() {
    if ! command -v pulseaudio >/dev/null 2>&1 || ! command -v pactl >/dev/null 2>&1; then
        say "pulseaudio or pactl is not installed; the sound tests will skip"
        return 0
    fi
    if ! pactl info >/dev/null 2>&1; then
        # Only what the tests need: no hardware modules, no idle exit. Run as
        # root it warns that it is meant for users, and runs.
        pulseaudio -D --system=false --exit-idle-time=-1 --disallow-exit -n \
            --load=module-native-protocol-unix --log-target=stderr 2>/dev/null
        local tries=0
        until pactl info >/dev/null 2>&1; do
            tries=$((tries + 1))
            if [ "$tries" -ge 50 ]; then
                say "PulseAudio did not start; the sound tests will skip"
                return 0
            fi
            sleep 0.1
        done
        pgrep -n -x pulseaudio >"$PIDFILE" 2>/dev/null || true
    fi
    if ! pactl list sinks short 2>/dev/null | grep -q "$SINK"; then
        pactl load-module module-null-sink sink_name="$SINK" >/dev/null 2>&1 || {
            say "the null sink could not be loaded; the sound tests will skip"
            return 0
        }
    fi
    pactl set-default-sink "$SINK" >/dev/null 2>&1 || say "could not make $SINK the default output"
    say "PulseAudio is running with the null sink $SINK"
}

stop() {
    [ -f "$PIDFILE" ] || return 0
    local pid
    pid=$(cat "$PIDFILE")
    rm -f "$PIDFILE"
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
}

case "${1:-start}" in
    start) start ;;
    stop) stop ;;
    *) echo "usage: $0 start|stop" >&2 ;;
esac
exit 0
