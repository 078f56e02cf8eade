#!/usr/bin/python3
"""Copies a raw recording from standard input to FILE and writes STAMPS: a line for each piece
as it arrives, "SECONDS SAMPLES", the system's monotonic clock (the one the window logs its
pictures on) and the samples that had arrived by then.

Usage: parec ... --raw | stamp_arrivals.py FILE STAMPS
"""
import os
import sys
import time

SAMPLE = 4  # bytes of a 32-bit float sample


def main():
    total = 0
    with open(sys.argv[1], "wb") as out, open(sys.argv[2], "w") as stamps:
        while True:
            piece = os.read(0, 1 << 16)
            if not piece:
                break
            now = time.monotonic()
            out.write(piece)
            total += len(piece)
            stamps.write(f"{now:.6f} {total // SAMPLE}\n")


if __name__ == "__main__":
    main()
