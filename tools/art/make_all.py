#!/usr/bin/env python3
"""Draws every picture folder again, in the order of pictures.txt, then checks the budgets.
The build draws them itself into build/art; this is for redrawing by hand, for instance into
a folder of one's own to compare (--out), or with the preview screens (--previews)."""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import common  # noqa: E402

common.options(sys.argv[1:], __doc__)
passed = ["--out", common.OUT] + (["--previews", common.PREVIEWS] if common.PREVIEWS else [])
scripts = list(dict.fromkeys(script for _, _, script in common.pictures()))
for s in scripts:
    print("drawing", s)
    subprocess.run([sys.executable, os.path.join(HERE, s), *passed], check=True)
folders = [os.path.join(common.OUT, name) for name, _, _ in common.pictures()]
sys.exit(subprocess.run([sys.executable, os.path.join(HERE, "budget.py"), *folders]).returncode)
