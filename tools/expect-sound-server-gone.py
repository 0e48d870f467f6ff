#!/usr/bin/env python3
"""Passes when tools/with-sound-server.sh leaves nothing behind, however it
ends: its command ending (the script then exits with the command's status),
Ctrl-C or TERM to its process group (status 130), and SIGKILL to the script
alone, which it cannot trap. Each time, a command inside it (this file, with
--report) reports the server's pid, the scratch folder and every other
process the script started; once the script has ended, each of them must
end (awaited through a pidfd, within a bound: at once where the script could
clean up itself) and the scratch folder must be gone.
    tools/expect-sound-server-gone.py tools/with-sound-server.sh
"""
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import time

# What the script could not clean up itself is left to what it tied to its
# end; that takes a moment, not more.
KILLED_BOUND_S = 10
STARTUP_BOUND_S = 60
COMMAND_STATUS = 3


def report():
    """Inside the script: prints what it started, then runs until its input
    ends and exits with COMMAND_STATUS; dies of Ctrl-C as a plain program."""
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    wrapper, me = os.getppid(), os.getpid()
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == me:
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            with open(f"/proc/{entry}/comm") as comm:
                name = comm.read().strip()
        except OSError:
            continue
        if int(fields[1]) == wrapper:
            children[int(entry)] = name
    servers = [pid for pid, name in children.items() if name == "pulseaudio"]
    socket = os.environ["PULSE_SERVER"].removeprefix("unix:")
    print(json.dumps({"scratch": os.path.dirname(socket), "server": servers[0] if len(servers) == 1 else None,
                      "command": me, "children": children}), flush=True)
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


def run_case(wrapper, end):
    """One way of ending the script; returns what went wrong."""
    script = subprocess.Popen([wrapper, sys.executable, os.path.abspath(__file__), "--report"],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, start_new_session=True)
    ready, _, _ = select.select([script.stdout], [], [], STARTUP_BOUND_S)
    line = script.stdout.readline() if ready else b""
    if not line:
        script.kill()
        script.wait()
        return [f"the command reported nothing (the script exited {script.returncode})"]
    seen = json.loads(line)
    pidfds = {}
    for pid, process in seen["children"].items():
        try:
            pidfds[int(pid)] = (process, os.pidfd_open(int(pid)))
        except ProcessLookupError:
            pass
    command = os.pidfd_open(seen["command"])
    faults = []
    if seen["server"] is None:
        faults.append(f"not one server among the script's processes: {seen['children']}")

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
    if os.path.exists(seen["scratch"]):
        faults.append(f"the scratch folder {seen['scratch']} is still there")
        shutil.rmtree(seen["scratch"], ignore_errors=True)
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
    if len(sys.argv) != 2:
        print(f"usage: {sys.argv[0]} tools/with-sound-server.sh", file=sys.stderr)
        return 2
    cases = [("its command ends", "command ends"), ("Ctrl-C to its group", signal.SIGINT),
             ("TERM to its group", signal.SIGTERM), ("SIGKILL to the script alone", "SIGKILL")]
    failed = 0
    for name, end in cases:
        faults = run_case(sys.argv[1], end)
        for fault in faults:
            print(f"{name}: {fault}")
        if not faults:
            print(f"{name}: the server, every other process and the scratch folder are gone")
        failed += bool(faults)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
