#!/usr/bin/env python3
"""Budget check for the picture folders: the size of each picture file as the show
loads it (directory + sprite blocks) and, for the compressed ones, the run-length
packed size.

usage: budget.py [ASSET_DIR ...]     (default: every assets/X??? folder)
"""

import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pix  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
EXPANDED_LIMIT = 34002
PACKED_LIMIT = 20002
# Sprite counts each file must hold.
COUNTS = {"X01N": 4, "X02C": 2, "X03C": 9, "X04C": 1, "X05N": 11, "X06C": 12,
          "X07C": 10, "X08C": 6, "X09C": 4, "X10C": 5, "X11C": 29}


def sprite_bytes(img):
    """A sprite block: width in bits, height (16-bit, low byte first), packed rows."""
    wb = img.w // 4
    out = bytearray()
    out += (img.w * 2).to_bytes(2, "little") + img.h.to_bytes(2, "little")
    for y in range(img.h):
        for bx in range(wb):
            v = 0
            for i in range(4):
                v = (v << 2) | img.px[y * img.w + bx * 4 + i]
            out.append(v)
    return bytes(out)


def expanded(images):
    """The sprite buffer image: directory of word offsets, then the blocks, each block
    starting on a word boundary."""
    n = len(images)
    blocks = [sprite_bytes(im) for im in images]
    out = bytearray(2 * n)
    for s, b in enumerate(blocks):
        if len(out) % 2:
            out.append(0)
        out[2 * s:2 * s + 2] = (len(out) // 2).to_bytes(2, "little")
        out += b
    return bytes(out)


def pack(data):
    """Run-length stream: c < 128 copies c literal bytes, c >= 128 repeats the next byte
    c - 128 times. Runs of three or more become repeats."""
    out = bytearray()
    lit = bytearray()
    i, n = 0, len(data)

    def flush():
        nonlocal lit, out
        while lit:
            part = lit[:127]
            out.append(len(part))
            out += part
            lit = lit[127:]

    while i < n:
        j = i
        while j < n and data[j] == data[i] and j - i < 127:
            j += 1
        run = j - i
        if run >= 3:
            flush()
            out += bytes([128 + run, data[i]])
        else:
            lit += data[i:j]
        i = j
    flush()
    return len(out).to_bytes(2, "big") + bytes(out)


def unpack(packed):
    n = int.from_bytes(packed[:2], "big")
    s, out, i = packed[2:2 + n], bytearray(), 0
    while i < n:
        c = s[i]
        i += 1
        if c < 128:
            out += s[i:i + c]
            i += c
        else:
            out += bytes([s[i]]) * (c - 128)
            i += 1
    return bytes(out)


def load_folder(folder):
    files = sorted(glob.glob(os.path.join(folder, "[0-9][0-9].png")))
    return files, [pix.load(f) for f in files]


def check(folder):
    name = os.path.basename(os.path.normpath(folder))
    files, images = load_folder(folder)
    problems = []
    want = COUNTS.get(name)
    if want is not None and len(images) != want:
        problems.append(f"{len(images)} sprites, want {want}")
    for k, f in enumerate(files, 1):
        if os.path.basename(f) != f"{k:02d}.png":
            problems.append(f"sprite files not numbered 01.. in order ({f})")
            break
    for f, im in zip(files, images):
        if im.w % 4:
            problems.append(f"{os.path.basename(f)} width {im.w} not a multiple of 4")
    exp = expanded(images)
    line = f"{name}: {len(images):2d} sprites, expanded {len(exp):6d}"
    if len(exp) > EXPANDED_LIMIT:
        problems.append(f"expands to {len(exp)} > {EXPANDED_LIMIT}")
    if name[3] == "C":
        packed = pack(exp)
        assert unpack(packed) == exp
        line += f", packed {len(packed):6d}"
        if len(packed) > PACKED_LIMIT:
            problems.append(f"packs to {len(packed)} > {PACKED_LIMIT}")
    print(line + ("   <-- " + "; ".join(problems) if problems else ""))
    return not problems


def main(argv):
    folders = argv or sorted(glob.glob(os.path.join(ROOT, "assets", "X[0-9][0-9][NC]")))
    ok = all([check(f) for f in folders])
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
