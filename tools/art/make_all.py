#!/usr/bin/env python3
"""Draws every picture folder under assets/ again and checks the budgets."""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = ["x01_frame.py", "x02_title.py", "x03_snow.py", "x04_gifts.py", "x06_mouse.py",
           "x07_town.py", "x09_quiet.py", "x10_quarter.py", "x11_letters.py"]

for s in SCRIPTS:
    print("drawing", s)
    subprocess.run([sys.executable, os.path.join(HERE, s)], check=True)
sys.exit(subprocess.run([sys.executable, os.path.join(HERE, "budget.py")]).returncode)
