#!/usr/bin/env python3
"""Passes when a wrapper that runs a command with servers of its own
(tools/with-sound-server.sh, tools/with-x-server.sh) leaves nothing behind,
however it ends: its command ending (the script then exits with the
command's status), Ctrl-C or TERM to its process group (status 130), and
SIGKILL to the script alone, which it cannot trap. Each time, a command
inside it (this file, with --report) reports every process the script
started, however deep, the servers named among them, and the scratch
folder; once the script has ended, each of those processes must end
(awaited through a pidfd, within a bound: at once where the script could
clean up itself), the scratch folder must be gone, and an X server must
have removed its socket.
    tools/expect-servers-gone.py WRAPPER SERVER...
    e.g. tools/expect-servers-gone.py tools/with-x-server.sh Xvfb openbox
The script runs with a TMPDIR of its own, where its one scratch folder is.
"""
import json
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

# What the script could not clean up itself is left to what it tied to its
# end; that takes a moment, not more.
KILLED_BOUND_S = 10
STARTUP_BOUND_S = 60
COMMAND_STATUS = 3


def report():
    """Inside the script: prints what it started (but this command), then
    runs until its input ends and exits with COMMAND_STATUS; dies of Ctrl-C
    as a plain program."""
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    wrapper, me = os.getppid(), os.getpid()
    parents, names = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            with open(f"/proc/{entry}/comm") as comm:
                names[int(entry)] = comm.read().strip()
        except OSError:
            continue
        parents[int(entry)] = int(fields[1])
    started, below = {}, [wrapper]
    while below:
        parent = below.pop()
        for pid, of in parents.items():
            if of == parent and pid != me:
                started[pid] = names[pid]
                below.append(pid)
    print(json.dumps({"scratch": os.listdir(os.environ["TMPDIR"]), "command": me, "started": started,
                      "display": os.environ.get("QM740_PRIVATE_X_DISPLAY")}), flush=True)
    sys.stdin.read()
    sys.exit(COMMAND_STATUS)


def await_ends(pidfds, bound_s):
    """The processes (pid: (name, pidfd)) still running after bound_s."""
    deadline = time.monotonic() + bound_s
    left = dict(pidfds)
    while left:
        poller = select.poll()
        for _, fd in left.values():
            poller.register(fd, select.POLLIN)
        ended = poller.poll(max(0, int((deadline - time.monotonic()) * 1000)))
        if not ended:
            break
        ended_fds = {fd for fd, _ in ended}
        left = {pid: entry for pid, entry in left.items() if entry[1] not in ended_fds}
    return left


def x_socket_left(display):
    """Whether the X server of `display` left its socket behind, as a server
    killed outright does: the file is there and nothing listens on it (a
    server started on the same number since would)."""
    if not display:
        return False
    path = f"/tmp/.X11-unix/X{display.removeprefix(':')}"
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
        try:
            probe.connect(path)
        except ConnectionRefusedError:
            os.unlink(path)
            return True
        except OSError:
            pass
    return False


def run_case(wrapper, names, end):
    """One way of ending the script; returns what went wrong."""
    tmpdir = tempfile.mkdtemp(prefix="expect-servers-gone.")
    script = subprocess.Popen([wrapper, sys.executable, os.path.abspath(__file__), "--report"],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, start_new_session=True,
                              env=dict(os.environ, TMPDIR=tmpdir))
    ready, _, _ = select.select([script.stdout], [], [], STARTUP_BOUND_S)
    line = script.stdout.readline() if ready else b""
    if not line:
        script.kill()
        script.wait()
        shutil.rmtree(tmpdir, ignore_errors=True)
        return [f"the command reported nothing (the script exited {script.returncode})"]
    seen = json.loads(line)
    pidfds = {}
    for pid, process in seen["started"].items():
        try:
            pidfds[int(pid)] = (process, os.pidfd_open(int(pid)))
        except ProcessLookupError:
            pass
    command = os.pidfd_open(seen["command"])
    faults = []
    for name in names:
        if list(seen["started"].values()).count(name) != 1:
            faults.append(f"not one {name} among the script's processes: {seen['started']}")
    if len(seen["scratch"]) != 1:
        faults.append(f"not one scratch folder in the script's TMPDIR: {seen['scratch']}")

    if end == "command ends":
        script.stdin.close()
        expected, bound = COMMAND_STATUS, 0
    elif end == "SIGKILL":
        os.kill(script.pid, signal.SIGKILL)
        expected, bound = -signal.SIGKILL, KILLED_BOUND_S
    else:
        os.killpg(script.pid, end)
        expected, bound = 130, 0
    status = script.wait(timeout=60)
    if status != expected:
        faults.append(f"the script exited {status}, not {expected}")

    # A command that outlives a script killed outright keeps nothing of the
    # script's alive: it runs on until everything else has been checked.
    left = await_ends(pidfds, bound)
    for pid, (process, fd) in left.items():
        faults.append(f"{process} (pid {pid}) still runs {bound} s after the script ended")
        signal.pidfd_send_signal(fd, signal.SIGKILL)
    left_in_tmpdir = os.listdir(tmpdir)
    if left_in_tmpdir:
        faults.append(f"the scratch folder is still there: {left_in_tmpdir}")
    shutil.rmtree(tmpdir, ignore_errors=True)
    if x_socket_left(seen["display"]):
        faults.append(f"the X server of {seen['display']} left its socket behind")
    if not script.stdin.closed:
        script.stdin.close()
    if await_ends({seen["command"]: ("the command", command)}, KILLED_BOUND_S):
        faults.append("the command did not end with its input")
        signal.pidfd_send_signal(command, signal.SIGKILL)
    for _, fd in list(pidfds.values()) + [("the command", command)]:
        os.close(fd)
    script.stdout.close()
    return faults


def main():
    if sys.argv[1:] == ["--report"]:
        report()
    if len(sys.argv) < 3:
        print(f"usage: {sys.argv[0]} WRAPPER SERVER...", file=sys.stderr)
        return 2
    cases = [("its command ends", "command ends"), ("Ctrl-C to its group", signal.SIGINT),
             ("TERM to its group", signal.SIGTERM), ("SIGKILL to the script alone", "SIGKILL")]
    failed = 0
    for name, end in cases:
        faults = run_case(sys.argv[1], sys.argv[2:], end)
        for fault in faults:
            print(f"{name}: {fault}")
        if not faults:
            print(f"{name}: the servers, every other process and the scratch folder are gone")
        failed += bool(faults)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
