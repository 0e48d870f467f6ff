#!/usr/bin/env bash
# Runs a command on a private X server with a window manager, as a desktop
# user's windows run: Xvfb at 1366x768 (a common laptop screen) with openbox,
# QT_QPA_PLATFORM=xcb and DISPLAY set for the command. Every call gets a
# server of its own, so test programs that run side by side never take the
# focus from each other's windows.
#   tools/with-x-server.sh COMMAND [ARGS...]
# Exits with the command's status. When no server or the window manager
# asked for can be started it says why and exits 1: the window tests never
# fall back quietly to a platform without frames.
# Environment: QM740_X_SCREEN (default 1366x768x24), QM740_X_DPI (default 96),
# QM740_X_WINDOW_MANAGER (default openbox; none starts no window manager, for
# the tests of a desktop where no window manager frames the windows).
# Sets QM740_PRIVATE_X_DISPLAY to the private display for the command.
# The server, the window manager, the command and the scratch folder go with
# this script however it ends, killed outright too, its whole process group
# or tree at once as well (tools/tied-servers.sh); the server leaves nothing
# in /tmp.
set -u
say() { echo "x server: $*" >&2; }

if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
fi
window_manager=${QM740_X_WINDOW_MANAGER:-openbox}
case "$window_manager" in
    openbox) tools=(Xvfb openbox) ;;
    none) tools=(Xvfb) ;;
    *)
        say "QM740_X_WINDOW_MANAGER is openbox or none, not $window_manager"
        exit 2
        ;;
esac
for tool in "${tools[@]}"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        say "$tool is not installed (bash tools/build.sh deps installs it); the window tests need it"
        exit 1
    fi
done

# shellcheck source=tools/tied-servers.sh
source "$(dirname "${BASH_SOURCE[0]}")/tied-servers.sh"
make_tied_scratch x
trap end_tied EXIT
trap 'exit 130' INT TERM

# -displayfd: the server picks a free display number and writes it once it
# accepts connections, so nothing here guesses a number or polls for a socket.
# It listens only on its abstract socket (clients try that first: libxcb on
# Linux), never on a socket file in /tmp/.X11-unix. The kernel takes the
# abstract socket away with the server however it ends, so a server killed
# outright leaves no file behind, and a display number is taken exactly as
# long as its server runs: a later run never skips a number left taken, nor
# removes the socket file of another server. With -displayfd it writes no
# lock file (/tmp/.X<n>-lock) either.
# Both servers are tied to this script's process and sent TERM when it ends,
# killed outright too.
mkfifo "$scratch/display" "$scratch/wm-ready"
exec {display_fd}<>"$scratch/display"
run_tied TERM Xvfb -displayfd "$display_fd" -screen 0 "${QM740_X_SCREEN:-1366x768x24}" \
    -dpi "${QM740_X_DPI:-96}" -nolisten tcp -nolisten unix -noreset >"$scratch/xvfb.log" 2>&1 &
number=""
if ! read -r -t 20 number <&"$display_fd" || [ -z "$number" ]; then
    say "Xvfb did not start:"
    cat "$scratch/xvfb.log" >&2
    exit 1
fi
exec {display_fd}>&-
export DISPLAY=":$number"
# The window tests press keys, turn the wheel and rewrite the root window's
# properties: they run only where this marker names the display they are on.
export QM740_PRIVATE_X_DISPLAY="$DISPLAY"

# openbox runs its start-up command once it has claimed the screen; a window
# shown before that would get no frame.
if [ "$window_manager" = openbox ]; then
    exec {ready_fd}<>"$scratch/wm-ready"
    run_tied TERM env HOME="$scratch" openbox --sm-disable --startup "sh -c 'echo >\"$scratch/wm-ready\"'" \
        >"$scratch/openbox.log" 2>&1 &
    if ! read -r -t 20 _ <&"$ready_fd"; then
        say "the window manager did not start:"
        cat "$scratch/openbox.log" >&2
        exit 1
    fi
    exec {ready_fd}>&-
fi

export QT_QPA_PLATFORM=xcb
run_tied_command "$@"
