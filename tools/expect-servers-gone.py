#!/usr/bin/env python3
"""Passes when a wrapper that runs a command with servers of their own
(tools/with-sound-server.sh, tools/with-x-server.sh) leaves nothing behind,
however it ends: its command ending (the script then exits with the
command's status), Ctrl-C or TERM to its process group (status 130),
SIGKILL to the script alone, which it cannot trap, and SIGKILL to its whole
process group or to its whole process tree at once, as a test runner's
time-out ends it (CTest's stops and kills the tree, children first). Each
time, a command inside it (this file, with --report) reports itself, the
scratch folder and the X display; this side, the subreaper of what it
starts, then notes every process the script started, however deep, those
that left its tree too, and the servers named among them. Once the script
has ended, each of those processes and the command must end (awaited
through a pidfd, within a bound: at once where the script could clean up
itself, a moment for what the script no longer awaits), the scratch folder
must be gone, and an X server must have left neither its socket nor a lock
file in /tmp.
    tools/expect-servers-gone.py WRAPPER SERVER...
    e.g. tools/expect-servers-gone.py tools/with-x-server.sh Xvfb openbox
The script runs with a TMPDIR of its own, where its one scratch folder is.
"""
import ctypes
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
PR_SET_CHILD_SUBREAPER = 36


def report():
    """Inside the script: prints what this side cannot see from outside,
    then runs until its input ends and exits with COMMAND_STATUS; dies of
    Ctrl-C as a plain program, unless it was started with Ctrl-C ignored."""
    ctrl_c_ignored = signal.getsignal(signal.SIGINT) == signal.SIG_IGN
    if not ctrl_c_ignored:
        signal.signal(signal.SIGINT, signal.SIG_DFL)
    print(json.dumps({"command": os.getpid(), "scratch": os.listdir(os.environ["TMPDIR"]),
                      "display": os.environ.get("QM740_PRIVATE_X_DISPLAY"),
                      "ctrl_c_ignored": ctrl_c_ignored}), flush=True)
    sys.stdin.read()
    sys.exit(COMMAND_STATUS)


def become_subreaper():
    """Processes the script's processes leave behind (a guard that leaves
    its tree on purpose, a server that runs on when it should not) get this
    process as their parent, not the system's: they stay in sight."""
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER)")


def process_table():
    """pid: (parent, name) of every process running."""
    table = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            with open(f"/proc/{entry}/comm") as comm:
                table[int(entry)] = (int(fields[1]), comm.read().strip())
        except OSError:
            continue
    return table


def below(table, root):
    """pid: name of every process below root, however deep."""
    found, parents = {}, [root]
    while parents:
        parent = parents.pop()
        for pid, (of, name) in table.items():
            if of == parent:
                found[pid] = name
                parents.append(pid)
    return found


def kill_tree(pid):
    """As CTest ends a test at its time-out: stops the process, ends what it
    started the same way, children first, then kills it."""
    try:
        os.kill(pid, signal.SIGSTOP)
    except ProcessLookupError:
        return
    for child, (parent, _) in process_table().items():
        if parent == pid:
            kill_tree(child)
    os.kill(pid, signal.SIGKILL)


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


def x_socket(display):
    """The socket file in /tmp that the X server of `display` listens on
    while it runs, with its inode; None where it listens on none."""
    if not display:
        return None
    path = f"/tmp/.X11-unix/X{display.removeprefix(':')}"
    return (path, os.stat(path).st_ino) if listened_on(path) else None


def listened_on(path):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
        try:
            probe.connect(path)
            return True
        except OSError:
            return False


def x_files_left(display, socket_seen, server):
    """The files the X server (pid `server`) of `display` left in /tmp: the
    socket it listened on, still there with nothing listening, and a lock
    file naming it. Those of a server started on the same number since are
    not among them. Removed, so that a failed run leaves nothing either."""
    if not display:
        return []
    left = []
    if socket_seen:
        path, inode = socket_seen
        try:
            if os.stat(path).st_ino == inode and not listened_on(path):
                left.append(path)
        except FileNotFoundError:
            pass
    lock = f"/tmp/.X{display.removeprefix(':')}-lock"
    try:
        with open(lock) as text:
            if text.read().strip() == str(server):
                left.append(lock)
    except FileNotFoundError:
        pass
    for path in left:
        os.unlink(path)
    return left


def run_case(wrapper, names, end, expected, bound):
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
    table = process_table()
    started = below(table, os.getpid())
    del started[script.pid]
    in_tree = below(table, script.pid)
    faults = []
    servers = [name for pid, name in started.items() if pid != seen["command"]]
    for name in names:
        if servers.count(name) != 1:
            faults.append(f"not one {name} among the script's processes: {started}")
    if seen["ctrl_c_ignored"]:
        faults.append("the command was started with Ctrl-C ignored")
    if len(seen["scratch"]) != 1:
        faults.append(f"not one scratch folder in the script's TMPDIR: {seen['scratch']}")
    x_server = next((pid for pid, name in started.items() if name == "Xvfb"), None)
    x_socket_seen = x_socket(seen["display"])
    pidfds = {}
    for pid, process in started.items():
        try:
            pidfds[pid] = (process if pid != seen["command"] else "the command", os.pidfd_open(pid))
        except ProcessLookupError:
            pass

    end(script)
    status = script.wait(timeout=60)
    if status != expected:
        faults.append(f"the script exited {status}, not {expected}")
    # What left the script's tree on purpose (the guard of its scratch
    # folder) ends on its own once everything else has: not its child, the
    # script learns that it is done, not that it has ended.
    left = await_ends({pid: entry for pid, entry in pidfds.items() if pid in in_tree}, bound)
    left.update(await_ends({pid: entry for pid, entry in pidfds.items() if pid not in in_tree},
                           max(bound, KILLED_BOUND_S)))
    for pid, (process, fd) in left.items():
        faults.append(f"{process} (pid {pid}) still runs after the script ended")
        signal.pidfd_send_signal(fd, signal.SIGKILL)
    left_in_tmpdir = os.listdir(tmpdir)
    if left_in_tmpdir:
        faults.append(f"the scratch folder is still there: {left_in_tmpdir}")
    shutil.rmtree(tmpdir, ignore_errors=True)
    for path in x_files_left(seen["display"], x_socket_seen, x_server):
        faults.append(f"the X server of {seen['display']} left {path} behind")
    for pid, (_, fd) in pidfds.items():
        os.close(fd)
        try:
            os.waitpid(pid, os.WNOHANG)
        except ChildProcessError:
            pass
    script.stdin.close()
    script.stdout.close()
    return faults


KILLED = -signal.SIGKILL
# Name, how the script is ended, the status it then exits with, the bound.
CASES = [
    ("its command ends", lambda script: script.stdin.close(), COMMAND_STATUS, 0),
    ("Ctrl-C to its group", lambda script: os.killpg(script.pid, signal.SIGINT), 130, 0),
    ("TERM to its group", lambda script: os.killpg(script.pid, signal.SIGTERM), 130, 0),
    ("SIGKILL to the script alone", lambda script: script.kill(), KILLED, KILLED_BOUND_S),
    ("SIGKILL to its group", lambda script: os.killpg(script.pid, signal.SIGKILL), KILLED, KILLED_BOUND_S),
    ("SIGKILL to its tree, children first", lambda script: kill_tree(script.pid), KILLED, KILLED_BOUND_S),
]


def run_one(index, wrapper, names):
    """One case, in a process of its own: the subreaper of only its script."""
    become_subreaper()
    name, end, expected, bound = CASES[index]
    faults = run_case(wrapper, names, end, expected, bound)
    for fault in faults:
        print(f"{name}: {fault}")
    if not faults:
        print(f"{name}: the servers, the command, every other process and the scratch folder are gone")
    return 1 if faults else 0


def main():
    if sys.argv[1:] == ["--report"]:
        report()
    if sys.argv[1:2] == ["--case"]:
        return run_one(int(sys.argv[2]), sys.argv[3], sys.argv[4:])
    if len(sys.argv) < 3:
        print(f"usage: {sys.argv[0]} WRAPPER SERVER...", file=sys.stderr)
        return 2
    # Side by side: the whole check takes about as long as one case.
    runs = [subprocess.Popen([sys.executable, os.path.abspath(__file__), "--case", str(index), *sys.argv[1:]],
                             stdout=subprocess.PIPE, text=True) for index in range(len(CASES))]
    failed = 0
    for run in runs:
        print(run.communicate()[0], end="")
        failed += run.returncode != 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
