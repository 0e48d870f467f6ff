#!/usr/bin/env bash
# Passes when the sound tests refuse a sound server that is not their own and
# leave it as it was. Run inside tools/with-sound-server.sh, whose server
# stands in for a desktop's: it has the null sink as its default output, so
# tests that did not refuse would play there and pass. The test program runs
# on it twice, once with no marker of a private server and once with a marker
# left from another one; each time every case must fail and say how to run
# it, and the server must see no stream played or recorded, no module loaded
# or unloaded and no change of its default output.
#   tools/with-sound-server.sh tools/expect-sound-refusal.sh TEST_PROGRAM GTEST_FILTER
set -u
say() { echo "sound refusal: $*"; }

if [ $# -ne 2 ]; then
    echo "usage: $0 TEST_PROGRAM GTEST_FILTER" >&2
    exit 2
fi
if [ -z "${QM740_PRIVATE_SOUND_SERVER:-}" ] || [ "${PULSE_SERVER:-}" != "$QM740_PRIVATE_SOUND_SERVER" ]; then
    say "run me inside tools/with-sound-server.sh"
    exit 2
fi
program=$1 filter=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qm740-refusal.XXXXXX")
watch_pid=""
cleanup() {
    [ -n "$watch_pid" ] && kill "$watch_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

state() { pactl get-default-sink; pactl list short modules; pactl list short sinks; }
state >"$scratch/before"

# Every event on the server from here on. A client of this script's own
# comes and goes until one shows: the watch has begun.
exec {events_fd}< <(exec pactl subscribe 2>/dev/null)
watch_pid=$!
watching=0
for _ in $(seq 50); do
    pactl stat >/dev/null
    if IFS= read -r -t 0.2 -u "$events_fd" line; then
        watching=1
        break
    fi
done
if [ "$watching" != 1 ]; then
    say "pactl subscribe showed no event"
    exit 1
fi

failed=0
for marker in none unix:/elsewhere/qm740/native; do
    if [ "$marker" = none ]; then
        env -u QM740_PRIVATE_SOUND_SERVER "$program" --gtest_filter="$filter" >"$scratch/out" 2>&1
    else
        QM740_PRIVATE_SOUND_SERVER=$marker "$program" --gtest_filter="$filter" >"$scratch/out" 2>&1
    fi
    rc=$?
    ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .* ran\..*/\1/p' "$scratch/out")
    # A case refuses with one failure that names the wrapper; one skipped
    # before it asked (no window tests' second X client, say) played nothing.
    refused=$(grep -A2 '^Failed$' "$scratch/out" | grep -A1 "play only into a private sound server" |
        grep -c "tools/with-sound-server.sh")
    skipped=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\?, listed below:/\1/p' "$scratch/out")
    if [ "$rc" = 0 ] || [ -z "$ran" ] || [ "$refused" = 0 ] || ! grep -q '^\[  PASSED  \] 0 tests\.' "$scratch/out" ||
        [ $((refused + ${skipped:-0})) != "$ran" ]; then
        say "with marker $marker: not every case refused the server (exit $rc, $ran run, $refused refused):"
        cat "$scratch/out"
        failed=1
    else
        say "with marker $marker: $refused of $ran cases refused the server and said how to run them, ${skipped:-0} skipped"
    fi
done

# Every event the runs caused comes before the one of a last client of this
# script's own.
last=$(pactl info | sed -n 's/^Client Index: //p')
seen=0
while IFS= read -r -t 10 -u "$events_fd" line; do
    echo "$line" >>"$scratch/events"
    case $line in *"'new' on client #$last") seen=1; break ;; esac
done
if [ "$seen" != 1 ]; then
    say "pactl subscribe stopped showing events"
    failed=1
fi
touch "$scratch/events"
touched=$(grep -E "on (sink-input|source-output|module|server|sink|source) " "$scratch/events")
if [ -n "$touched" ]; then
    say "the server was touched:"
    echo "$touched"
    failed=1
fi
state >"$scratch/after"
if ! diff "$scratch/before" "$scratch/after"; then
    say "the server's default output, modules or sinks changed"
    failed=1
fi
[ "$failed" = 0 ] && say "the server saw no sound, no module and no change"
exit "$failed"
