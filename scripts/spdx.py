#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The licence line of every source file: `// SPDX-License-Identifier: MIT` as the first line of
C++ sources and headers, and the same line (`#` or `//`) right after the shebang of scripts.

    scripts/spdx.py            # adds the line where it is missing
    scripts/spdx.py --check    # lists the files that lack it and exits 1 if there are any
    scripts/spdx.py --root DIR # works on another checkout (the tests use a scratch repository)

The files are the ones git tracks (outside a git checkout: every file under the root, but
build/ and node_modules/). A file that names another licence is reported, never rewritten.
"""
import argparse
import os
import subprocess
import sys

LICENCE = "MIT"
TAG = "SPDX-License-Identifier:"

# How a file's comment starts, by the end of its name; "coroutine" is web/include's
# extension-less standard header.
CPP = (".cpp", ".h", ".hpp", ".cc")
HASH = (".sh", ".py")
SLASH = (".js", ".mjs")
NAMED = {"coroutine": "//", "run": "#"}  # web/include/coroutine, .ci/run
SKIP_DIRS = {"build", "node_modules", ".git"}


def comment_of(path):
    name = os.path.basename(path)
    if name.endswith(CPP) or name.endswith(SLASH):
        return "//"
    if name.endswith(HASH):
        return "#"
    if name in NAMED and os.path.basename(os.path.dirname(path)) in ("include", ".ci"):
        return NAMED[name]
    return None


def files(root):
    try:
        out = subprocess.run(["git", "-C", root, "ls-files", "-z"], check=True, capture_output=True).stdout
        return [p for p in out.decode().split("\0") if p]
    except (OSError, subprocess.CalledProcessError):
        found = []
        for d, dirs, names in os.walk(root):
            dirs[:] = [x for x in dirs if x not in SKIP_DIRS]
            found += [os.path.relpath(os.path.join(d, n), root) for n in names]
        return found


def expected_index(lines):
    """The line the tag belongs on: after a shebang, else the first."""
    return 1 if lines and lines[0].startswith("#!") else 0


def state(lines, comment):
    """'ok', 'missing' or 'other' (a licence line that is not ours, or ours in the wrong place)."""
    i = expected_index(lines)
    want = f"{comment} {TAG} {LICENCE}"
    if len(lines) > i and lines[i].rstrip("\r\n") == want:
        return "ok"
    return "other" if any(TAG in line for line in lines[:i + 3]) else "missing"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    args = ap.parse_args()
    missing, other, added = [], [], []
    for rel in sorted(files(args.root)):
        comment = comment_of(rel)
        path = os.path.join(args.root, rel)
        if comment is None or not os.path.isfile(path) or os.path.islink(path):
            continue
        with open(path, encoding="utf-8", newline="") as f:
            lines = f.readlines()
        s = state(lines, comment)
        if s == "ok":
            continue
        if s == "other":
            other.append(rel)
        elif args.check:
            missing.append(rel)
        else:
            i = expected_index(lines)
            if i == 1 and not lines[0].endswith("\n"):
                lines[0] += "\n"
            lines.insert(i, f"{comment} {TAG} {LICENCE}\n")
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.writelines(lines)
            added.append(rel)
    for rel in added:
        print(f"spdx: added the licence line to {rel}")
    for rel in missing:
        print(f"spdx: {rel} lacks \"{TAG} {LICENCE}\" on its first line (after a shebang)", file=sys.stderr)
    for rel in other:
        print(f"spdx: {rel} carries a licence line other than ours, or in another place", file=sys.stderr)
    return 1 if missing or other else 0


if __name__ == "__main__":
    sys.exit(main())
