#!/usr/bin/env python3
"""Budget check for the picture folders: each folder packed by the program's own
`yulora pack` (which refuses a picture past its limits), then its sizes as `yulora info`
reports them: expanded, and run-length packed for the compressed ones.

usage: budget.py [FOLDER ...]     (default: every picture of pictures.txt under build/art,
                                  or under YULORA_ART_OUT when set)
The program is build/yulora, or the one named by the YULORA environment variable.
"""

import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

YULORA = os.environ.get("YULORA", os.path.join(common.ROOT, "build", "yulora"))
# Sprite counts each file must hold.
COUNTS = {name: count for name, count, _ in common.pictures()}


def run(*args):
    return subprocess.run([YULORA, *args], capture_output=True, text=True)


def check(folder, out_dir):
    name = os.path.basename(os.path.normpath(folder))
    picture = os.path.join(out_dir, name + ".HSL")
    packed = run("pack", folder, picture)
    if packed.returncode != 0:
        print(f"{name}: {packed.stderr.strip()}   <-- does not pack")
        return False
    info = run("info", picture)
    if info.returncode != 0:
        print(f"{name}: {info.stderr.strip()}   <-- does not read back")
        return False
    count = int(re.search(r"(\d+) sprites", info.stdout).group(1))
    expanded = int(re.search(r"expanded: (\d+) bytes", info.stdout).group(1))
    line = f"{name}: {count:2d} sprites, expanded {expanded:6d}"
    m = re.search(r"packed: (\d+) bytes", info.stdout)
    if m:
        line += f", packed {int(m.group(1)):6d}"
    want = COUNTS.get(name)
    problem = f"{count} sprites, want {want}" if want is not None and count != want else ""
    print(line + ("   <-- " + problem if problem else ""))
    return not problem


def main(argv):
    if not os.access(YULORA, os.X_OK):
        print(f"budget.py: no program at {YULORA}; run `make build` first", file=sys.stderr)
        return 2
    folders = argv or [os.path.join(common.OUT, name) for name in COUNTS]
    with tempfile.TemporaryDirectory() as out_dir:
        ok = all([check(f, out_dir) for f in folders])
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
