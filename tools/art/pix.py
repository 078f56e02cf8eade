"""A small four-colour drawing kit for the show's pictures.

Colours are the indices of the normal palette: 0 black, 1 light cyan, 2 light red,
3 bright white. Images are plain byte arrays, one byte per pixel; PNGs are written as
8-bit indexed files with a four-entry palette, using only the standard library.
"""

import math
import os
import struct
import zlib

K, C, R, W = 0, 1, 2, 3  # black, cyan, red, white
PALETTE = [(0, 0, 0), (0x55, 0xFF, 0xFF), (0xFF, 0x55, 0x55), (0xFF, 0xFF, 0xFF)]
# String art: one character per pixel; '.' and ' ' leave the pixel alone.
CHARMAP = {"k": K, "c": C, "r": R, "w": W, "0": K, "1": C, "2": R, "3": W}


class Img:
    def __init__(self, w, h, fill=K):
        self.w, self.h = w, h
        self.px = bytearray([fill]) * (w * h)

    # -- pixels -------------------------------------------------------------
    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y * self.w + x]
        return None

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = c

    def copy(self):
        o = Img(self.w, self.h)
        o.px[:] = self.px
        return o

    def crop(self, x, y, w, h, fill=K):
        o = Img(w, h, fill)
        for yy in range(h):
            for xx in range(w):
                v = self.get(x + xx, y + yy)
                if v is not None:
                    o.px[yy * w + xx] = v
        return o

    def blit(self, src, x, y, key=None):
        """Copies src with its top-left at (x, y); pixels of colour key are skipped."""
        for yy in range(src.h):
            for xx in range(src.w):
                v = src.px[yy * src.w + xx]
                if v != key:
                    self.set(x + xx, y + yy, v)

    # -- shapes -------------------------------------------------------------
    def rect(self, x0, y0, x1, y1, c):
        """Filled rectangle, corners inclusive."""
        if x0 > x1:
            x0, x1 = x1, x0
        if y0 > y1:
            y0, y1 = y1, y0
        x0, x1 = max(0, x0), min(self.w - 1, x1)
        for y in range(max(0, y0), min(self.h - 1, y1) + 1):
            if x0 <= x1:
                self.px[y * self.w + x0:y * self.w + x1 + 1] = bytes([c]) * (x1 - x0 + 1)

    def box(self, x0, y0, x1, y1, c, t=1):
        """Rectangle outline of thickness t, corners inclusive."""
        self.rect(x0, y0, x1, y0 + t - 1, c)
        self.rect(x0, y1 - t + 1, x1, y1, c)
        self.rect(x0, y0, x0 + t - 1, y1, c)
        self.rect(x1 - t + 1, y0, x1, y1, c)

    def hline(self, x0, x1, y, c):
        self.rect(x0, y, x1, y, c)

    def vline(self, x, y0, y1, c):
        self.rect(x, y0, x, y1, c)

    def line(self, x0, y0, x1, y1, c, pen=1):
        """Straight line; pen is the size of the square brush."""
        x0, y0, x1, y1 = int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1))
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        off = pen // 2
        while True:
            if pen == 1:
                self.set(x0, y0, c)
            else:
                self.rect(x0 - off, y0 - off, x0 - off + pen - 1, y0 - off + pen - 1, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def polyline(self, pts, c, pen=1, closed=False):
        for i in range(len(pts) - 1 + (1 if closed else 0)):
            a, b = pts[i], pts[(i + 1) % len(pts)]
            self.line(a[0], a[1], b[0], b[1], c, pen)

    def ellipse(self, cx, cy, rx, ry, c):
        """Filled ellipse around (cx, cy); half-integer centres give even sizes. Pixels
        are taken by their centres; on a centre that lies on a pixel the radii reach half
        a pixel further, so that no lone pixel sticks out at the four extremes."""
        ex, ey = rx + _grid(cx), ry + _grid(cy)
        for y in range(int(math.floor(cy - ry)), int(math.ceil(cy + ry)) + 1):
            dy = (y - cy) / ey if ey else 0
            if abs(dy) > 1 or abs(y - cy) > ry + 1e-6:
                continue
            half = min(rx, ex * math.sqrt(1 - dy * dy))
            x0 = int(math.ceil(cx - half - 0.01))
            x1 = int(math.floor(cx + half + 0.01))
            self.rect(x0, y, x1, y, c)

    def ring(self, cx, cy, rx, ry, c, t=1):
        """Ellipse outline of thickness t (drawn as the difference of two fills)."""
        gx, gy = _grid(cx), _grid(cy)
        for y in range(int(math.floor(cy - ry)), int(math.ceil(cy + ry)) + 1):
            for x in range(int(math.floor(cx - rx)), int(math.ceil(cx + rx)) + 1):
                d_out = ((x - cx) / (rx + gx)) ** 2 + ((y - cy) / (ry + gy)) ** 2
                if d_out > 1.0 + 1e-6 or abs(x - cx) > rx or abs(y - cy) > ry:
                    continue
                irx, iry = rx - t + gx, ry - t + gy
                if rx - t <= 0 or ry - t <= 0 or ((x - cx) / irx) ** 2 + ((y - cy) / iry) ** 2 > 1.0:
                    self.set(x, y, c)

    def poly(self, pts, c):
        """Filled polygon, sampled at pixel centres."""
        ys = [p[1] for p in pts]
        n = len(pts)
        for y in range(int(math.floor(min(ys))), int(math.ceil(max(ys))) + 1):
            yc = y + 0.5
            xs = []
            for i in range(n):
                (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % n]
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                x0 = int(math.ceil(xs[i] - 0.5))
                x1 = int(math.floor(xs[i + 1] - 0.5))
                self.rect(x0, y, x1, y, c)

    def fill(self, x, y, c):
        """Flood fill of the 4-connected area of (x, y)'s colour."""
        old = self.get(x, y)
        if old is None or old == c:
            return
        stack = [(x, y)]
        while stack:
            x, y = stack.pop()
            if self.get(x, y) != old:
                continue
            self.px[y * self.w + x] = c
            stack += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]

    def outline(self, inside, c, diag=False, where=None):
        """Paints colour c on every pixel not in `inside` (a set of colours) that touches
        one that is; `where` optionally limits it to pixels of those colours."""
        hits = []
        nb = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diag:
            nb += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
        for y in range(self.h):
            for x in range(self.w):
                v = self.px[y * self.w + x]
                if v in inside or (where is not None and v not in where):
                    continue
                for dx, dy in nb:
                    if self.get(x + dx, y + dy) in inside:
                        hits.append((x, y))
                        break
        for x, y in hits:
            self.px[y * self.w + x] = c

    def art(self, rows, x, y, scale=1, cmap=None, flip=False):
        """Stamps string art with its top-left at (x, y)."""
        m = dict(CHARMAP)
        if cmap:
            m.update(cmap)
        for j, row in enumerate(rows):
            if flip:
                row = row[::-1]
            for i, ch in enumerate(row):
                if ch in m:
                    self.rect(x + i * scale, y + j * scale, x + i * scale + scale - 1,
                              y + j * scale + scale - 1, m[ch])

    def replace(self, a, b, x0=0, y0=0, x1=None, y1=None):
        x1 = self.w - 1 if x1 is None else x1
        y1 = self.h - 1 if y1 is None else y1
        for y in range(max(0, y0), min(self.h - 1, y1) + 1):
            for x in range(max(0, x0), min(self.w - 1, x1) + 1):
                if self.px[y * self.w + x] == a:
                    self.px[y * self.w + x] = b

    def flipped(self):
        o = Img(self.w, self.h)
        for y in range(self.h):
            o.px[y * self.w:(y + 1) * self.w] = self.px[y * self.w:(y + 1) * self.w][::-1]
        return o

    # -- files --------------------------------------------------------------
    def save(self, path):
        assert self.w % 4 == 0, f"{path}: width {self.w} is not a multiple of 4"
        assert all(v < 4 for v in self.px)
        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w:(y + 1) * self.w])
                       for y in range(self.h))
        plte = b"".join(bytes(c) for c in PALETTE)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            _chunk(f, b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 3, 0, 0, 0))
            _chunk(f, b"PLTE", plte)
            _chunk(f, b"IDAT", zlib.compress(raw, 9))
            _chunk(f, b"IEND", b"")

    def save_rgb_scaled(self, path, scale=3):
        """A viewing copy, scaled up, as an RGB PNG."""
        rows = []
        for y in range(self.h):
            line = bytearray()
            for x in range(self.w):
                line += bytes(PALETTE[self.px[y * self.w + x]]) * scale
            rows += [b"\x00" + bytes(line)] * scale
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            _chunk(f, b"IHDR", struct.pack(">IIBBBBB", self.w * scale, self.h * scale, 8, 2, 0, 0, 0))
            _chunk(f, b"IDAT", zlib.compress(b"".join(rows), 6))
            _chunk(f, b"IEND", b"")


def _grid(v):
    """Half a pixel when v lies on a pixel's centre (a whole number), else nothing."""
    return 0.5 if abs(v - round(v)) < 0.01 else 0.0


def _chunk(f, kind, data):
    f.write(struct.pack(">I", len(data)) + kind + data)
    f.write(struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def load(path):
    """Reads a PNG of the four colours (8-bit indexed, or 8-bit RGB/RGBA)."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, plte = 8, b"", None
    while pos < len(data):
        n = struct.unpack(">I", data[pos:pos + 4])[0]
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
        elif kind == b"PLTE":
            plte = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    assert depth == 8, f"{path}: bit depth {depth}"
    bpp = {3: 1, 2: 3, 6: 4, 0: 1}[ctype]
    raw = zlib.decompress(idat)
    stride = w * bpp
    out, prev = bytearray(), bytearray(stride)
    for y in range(h):
        ft = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ft == 1:
                line[i] = (line[i] + a) & 255
            elif ft == 2:
                line[i] = (line[i] + b) & 255
            elif ft == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ft == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += line
        prev = line
    img = Img(w, h)
    for i in range(w * h):
        if ctype == 3:
            rgb = plte[out[i]]
        else:
            rgb = tuple(out[i * bpp:i * bpp + 3])
        img.px[i] = PALETTE.index(rgb)
    return img


# -- a 5 x 7 pixel font for small words ---------------------------------------
FONT5 = {
    "A": [".www.", "w...w", "w...w", "wwwww", "w...w", "w...w", "w...w"],
    "B": ["wwww.", "w...w", "w...w", "wwww.", "w...w", "w...w", "wwww."],
    "C": [".www.", "w...w", "w....", "w....", "w....", "w...w", ".www."],
    "D": ["wwww.", "w...w", "w...w", "w...w", "w...w", "w...w", "wwww."],
    "E": ["wwwww", "w....", "w....", "wwww.", "w....", "w....", "wwwww"],
    "F": ["wwwww", "w....", "w....", "wwww.", "w....", "w....", "w...."],
    "G": [".www.", "w...w", "w....", "w.www", "w...w", "w...w", ".wwww"],
    "H": ["w...w", "w...w", "w...w", "wwwww", "w...w", "w...w", "w...w"],
    "I": [".www.", "..w..", "..w..", "..w..", "..w..", "..w..", ".www."],
    "J": ["..www", "...w.", "...w.", "...w.", "...w.", "w..w.", ".ww.."],
    "K": ["w...w", "w..w.", "w.w..", "ww...", "w.w..", "w..w.", "w...w"],
    "L": ["w....", "w....", "w....", "w....", "w....", "w....", "wwwww"],
    "M": ["w...w", "ww.ww", "w.w.w", "w.w.w", "w...w", "w...w", "w...w"],
    "N": ["w...w", "w...w", "ww..w", "w.w.w", "w..ww", "w...w", "w...w"],
    "O": [".www.", "w...w", "w...w", "w...w", "w...w", "w...w", ".www."],
    "P": ["wwww.", "w...w", "w...w", "wwww.", "w....", "w....", "w...."],
    "Q": [".www.", "w...w", "w...w", "w...w", "w.w.w", "w..w.", ".ww.w"],
    "R": ["wwww.", "w...w", "w...w", "wwww.", "w.w..", "w..w.", "w...w"],
    "S": [".wwww", "w....", "w....", ".www.", "....w", "....w", "wwww."],
    "T": ["wwwww", "..w..", "..w..", "..w..", "..w..", "..w..", "..w.."],
    "U": ["w...w", "w...w", "w...w", "w...w", "w...w", "w...w", ".www."],
    "V": ["w...w", "w...w", "w...w", "w...w", "w...w", ".w.w.", "..w.."],
    "W": ["w...w", "w...w", "w...w", "w.w.w", "w.w.w", "w.w.w", ".w.w."],
    "X": ["w...w", "w...w", ".w.w.", "..w..", ".w.w.", "w...w", "w...w"],
    "Y": ["w...w", "w...w", ".w.w.", "..w..", "..w..", "..w..", "..w.."],
    "Z": ["wwwww", "....w", "...w.", "..w..", ".w...", "w....", "wwwww"],
    "0": [".www.", "w...w", "w..ww", "w.w.w", "ww..w", "w...w", ".www."],
    "1": ["..w..", ".ww..", "..w..", "..w..", "..w..", "..w..", ".www."],
    "2": [".www.", "w...w", "....w", "...w.", "..w..", ".w...", "wwwww"],
    "3": ["wwwww", "...w.", "..w..", "...w.", "....w", "w...w", ".www."],
    "4": ["...w.", "..ww.", ".w.w.", "w..w.", "wwwww", "...w.", "...w."],
    "5": ["wwwww", "w....", "wwww.", "....w", "....w", "w...w", ".www."],
    "6": ["..ww.", ".w...", "w....", "wwww.", "w...w", "w...w", ".www."],
    "7": ["wwwww", "....w", "...w.", "..w..", ".w...", ".w...", ".w..."],
    "8": [".www.", "w...w", "w...w", ".www.", "w...w", "w...w", ".www."],
    "9": [".www.", "w...w", "w...w", ".wwww", "....w", "...w.", ".ww.."],
    " ": ["....."] * 7,
    "'": ["..w..", "..w..", ".w...", ".....", ".....", ".....", "....."],
    "-": [".....", ".....", ".....", ".www.", ".....", ".....", "....."],
    ".": [".....", ".....", ".....", ".....", ".....", ".ww..", ".ww.."],
    ",": [".....", ".....", ".....", ".....", ".ww..", "..w..", ".w..."],
    "!": ["..w..", "..w..", "..w..", "..w..", "..w..", ".....", "..w.."],
    "/": ["....w", "....w", "...w.", "..w..", ".w...", "w....", "w...."],
    "&": [".ww..", "w..w.", "w.w..", ".w...", "w.w.w", "w..w.", ".ww.w"],
    ":": [".....", ".ww..", ".ww..", ".....", ".ww..", ".ww..", "....."],
}


def text_width(s, scale=1, gap=1):
    return len(s) * (5 + gap) * scale - gap * scale


def text(img, s, x, y, c, scale=1, gap=1, shadow=None, narrow=True):
    """Writes s in the 5 x 7 font; shadow paints an offset copy (colour, dx, dy) first."""
    if shadow is not None:
        sc, dx, dy = shadow
        text(img, s, x + dx, y + dy, sc, scale, gap, None, narrow)
    cx = x
    for ch in s:
        g = FONT5[ch]
        img.art(g, cx, y, scale, cmap={"w": c})
        cx += (5 + gap) * scale
    return cx


def star(img, cx, cy, r, c, inner=0.42, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        a = math.radians(rot + i * 180 / points)
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    img.poly(pts, c)


def twinkle(img, x, y, size, c):
    """A small four-pointed sparkle."""
    img.hline(x - size, x + size, y, c)
    img.vline(x, y - size, y + size, c)
