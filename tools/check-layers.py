#!/usr/bin/env python3
"""Fails when a source file includes a folder above its own layer.

The folders under src/ are the layers, lowest first:

    platform <- tables <- model <- link <- download, editors <- shell <- app

A file includes its own folder and the folders below it. download and
editors stand side by side: neither includes the other. Windows (a ui/
subfolder, the shell outside shell/core, the Qt adapters in platform/qt,
main() in app)
may include their own folder and anything below it; the plain C++ core
never includes a window file. The Qt adapters include platform only, and
not the helpers that windows of several layers share (platform/ui), which
sit on top of the adapters, below every other window.

Both forms of include are read: "..." from the file's own folder or the
source root, <...> from the source root only (src is an include folder, so
<shell/MVKMain.h> names our own header as "shell/MVKMain.h" does).

Usage: check-layers.py [SOURCE_ROOT]   (default: the src/ next to tools/)
Prints every offending include as "file:line: ..." and exits 1 if any.
"""

import os
import pathlib
import re
import sys

LAYERS = {
    "platform": 0,
    "tables": 1,
    "model": 2,
    "link": 3,
    "download": 4,
    "editors": 4,
    "shell": 5,
    "app": 6,
}

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"(?P<quoted>[^"]+)"|<(?P<angled>[^>]+)>)')


def is_window_code(parts):
    """parts: the path below src/, split into folders and file name."""
    if "ui" in parts[:-1] or parts[0] == "app":
        return True
    if parts[0] == "shell" and (len(parts) < 2 or parts[1] != "core"):
        return True
    return parts[:2] == ("platform", "qt")


def resolve(root, source, included, angled):
    """The included file as a path below root, or None when it is not ours."""
    candidates = (root / included,) if angled else (root / included, source.parent / included)
    for candidate in candidates:
        if candidate.is_file():
            try:
                return candidate.resolve().relative_to(root.resolve())
            except ValueError:
                return None
    return None


def problem(source_parts, target_parts):
    """Why source may not include target, or None when it may."""
    own, other = source_parts[0], target_parts[0]
    if own not in LAYERS:
        return f"'{own}' is not a known layer folder"
    if other not in LAYERS:
        return f"'{other}' is not a known layer folder"
    if source_parts[:2] == ("platform", "qt") and other != "platform":
        return "the Qt adapters include platform only"
    if source_parts[:2] == ("platform", "qt") and target_parts[:2] == ("platform", "ui"):
        return "the Qt adapters do not include the windows' shared helpers"
    if LAYERS[other] > LAYERS[own]:
        return f"{other} is above {own}"
    if LAYERS[other] == LAYERS[own] and other != own:
        return f"{own} and {other} are siblings and do not include each other"
    if is_window_code(target_parts) and not is_window_code(source_parts):
        return "the plain C++ core includes a window file"
    return None


def check(root):
    offences = []
    sources = sorted(p for p in root.rglob("*") if p.suffix in (".h", ".cpp") and p.is_file())
    for source in sources:
        source_parts = source.relative_to(root).parts
        lines = source.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            angled = match.group("angled") is not None
            included = match.group("angled") if angled else match.group("quoted")
            target = resolve(root, source, included, angled)
            if target is None:
                continue
            why = problem(source_parts, target.parts)
            if why:
                shown = f"<{included}>" if angled else f'"{included}"'
                offences.append(f"{os.path.relpath(source)}:{number}: includes {shown}: {why}")
    return offences


def main():
    default = pathlib.Path(__file__).resolve().parent.parent / "src"
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else default
    if not root.is_dir():
        print(f"check-layers: no source folder {root}", file=sys.stderr)
        return 2
    offences = check(root)
    for offence in offences:
        print(offence)
    if offences:
        print(f"{len(offences)} include(s) against the layers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
