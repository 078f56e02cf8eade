"""Figures and props that several pictures share: pines, stars, the moon, gifts, windows."""

import math
import random

from pix import K, C, R, W, star


def pine(img, cx, base, height, width, body=C, snow=W, trunk=R, tiers=3, outline=K):
    """A snowy pine standing on row `base`, centred on column cx."""
    th = max(3, height // 8)
    img.rect(cx - max(1, width // 12), base - th, cx + max(1, width // 12), base, trunk)
    top = base - height
    usable = height - th
    for i in range(tiers):
        t0 = top + usable * i / (tiers + 0.6)
        t1 = top + usable * (i + 1.6) / (tiers + 0.6)
        half = width / 2 * (0.45 + 0.55 * (i + 1) / tiers)
        tri = [(cx, t0), (cx + half, t1), (cx - half, t1)]
        if outline is not None:
            img.poly([(cx, t0 - 1.5), (cx + half + 1.5, t1 + 1), (cx - half - 1.5, t1 + 1)], outline)
        img.poly(tri, body)
        # snow along the lower edge of the tier
        if snow is not None:
            img.poly([(cx - half, t1 - 2), (cx + half, t1 - 2), (cx + half, t1),
                      (cx - half, t1)], snow)
            for k in range(-int(half) + 2, int(half) - 1, 4):
                img.set(int(cx + k), int(t1) - 3, snow)
    if snow is not None:
        img.rect(int(cx) - 1, int(top), int(cx), int(top) + 1, snow)


def starfield(img, x0, y0, x1, y1, n, seed, avoid=(), big=0):
    """Scattered stars: single pixels and a few small crosses."""
    rnd = random.Random(seed)
    placed = 0
    tries = 0
    while placed < n and tries < n * 50:
        tries += 1
        x, y = rnd.randint(x0, x1), rnd.randint(y0, y1)
        if any(ax0 <= x <= ax1 and ay0 <= y <= ay1 for ax0, ay0, ax1, ay1 in avoid):
            continue
        if img.get(x, y) != K:
            continue
        if placed < big:
            img.hline(x - 2, x + 2, y, W)
            img.vline(x, y - 2, y + 2, W)
            img.set(x - 1, y - 1, C)
            img.set(x + 1, y + 1, C)
            img.set(x - 1, y + 1, C)
            img.set(x + 1, y - 1, C)
            img.set(x, y, W)
        else:
            img.set(x, y, W if rnd.random() < 0.7 else C)
        placed += 1


def moon(img, cx, cy, r, crescent=True):
    img.ellipse(cx, cy, r, r, W)
    if crescent:
        img.ellipse(cx + r * 0.55, cy - r * 0.25, r * 0.85, r * 0.85, K)
    else:
        # a few soft cyan craters
        img.ellipse(cx - r * 0.3, cy - r * 0.2, r * 0.22, r * 0.18, C)
        img.ellipse(cx + r * 0.35, cy + r * 0.3, r * 0.15, r * 0.12, C)
        img.ellipse(cx + r * 0.1, cy - r * 0.5, r * 0.1, r * 0.08, C)


def gift(img, x0, y0, x1, y1, body, ribbon, bow=True, outline=K, lid=True):
    """A wrapped box, corners inclusive, with a ribbon cross and a bow on top."""
    img.box(x0 - 1, y0 - 1, x1 + 1, y1 + 1, outline)
    img.rect(x0, y0, x1, y1, body)
    mx = (x0 + x1) // 2
    img.rect(mx - 1, y0, mx + 1, y1, ribbon)
    if lid:
        ly = y0 + max(3, (y1 - y0) // 4)
        img.hline(x0 - 1, x1 + 1, ly, outline)
        my = (ly + 1 + y1) // 2
    else:
        my = (y0 + y1) // 2
    img.rect(x0, my - 1, x1, my + 1, ribbon)
    if bow:
        bw = max(4, (x1 - x0) // 5)
        img.ellipse(mx - bw / 2 - 1, y0 - 3, bw / 2 + 1, 3, outline)
        img.ellipse(mx + bw / 2 + 1, y0 - 3, bw / 2 + 1, 3, outline)
        img.ellipse(mx - bw / 2 - 1, y0 - 3, bw / 2, 2, ribbon)
        img.ellipse(mx + bw / 2 + 1, y0 - 3, bw / 2, 2, ribbon)
        img.rect(mx - 1, y0 - 4, mx + 1, y0 - 1, ribbon)


def sparkle(img, x, y, c=W, arm=3):
    img.hline(x - arm, x + arm, y, c)
    img.vline(x, y - arm, y + arm, c)
    if arm >= 3:
        img.set(x - 1, y - 1, c)
        img.set(x + 1, y + 1, c)
        img.set(x - 1, y + 1, c)
        img.set(x + 1, y - 1, c)


def gold_star(img, cx, cy, r, c=W, edge=R):
    star(img, cx, cy, r + 1.5, edge)
    star(img, cx, cy, r, c)


def snow_ground(img, prof, y_bottom, shade_rows=()):
    """White ground below the profile prof(x) (a function giving the surface row)."""
    for x in range(img.w):
        img.rect(x, int(prof(x)), x, y_bottom, W)


def drift_lines(img, pts_list, c=C):
    for pts in pts_list:
        img.polyline(pts, c)


def wave(x, base, amp, period, phase=0.0):
    return base + amp * math.sin((x + phase) * 2 * math.pi / period)


def bell(img, cx, top, h, half, body=W, edge=K, shade=C, swing=0.0, clapper=R):
    """A hand bell h rows tall hanging from (cx, top), widest (half) at its lip; swing
    leans it by that many pixels at the lip."""
    def width(t):
        if t < 0.18:
            return half * 0.34 * math.sqrt(max(0.0, t / 0.18))
        return half * (0.34 + 0.66 * ((t - 0.18) / 0.82) ** 2.6)
    for pass_ in (0, 1):
        for y in range(top, top + h + 1):
            t = (y - top) / h
            w = width(t) + (1.5 if pass_ == 0 else 0)
            mx = cx + swing * t
            if pass_ == 0:
                img.rect(int(round(mx - w)), y - 1, int(round(mx + w)), y + 1, edge)
            else:
                img.rect(int(round(mx - w)), y, int(round(mx + w)), y, body)
                if shade is not None and t > 0.25:
                    img.rect(int(round(mx + w * 0.45)), y, int(round(mx + w * 0.7)), y, shade)
    lip = top + h
    img.rect(int(cx + swing - half), lip - 2, int(cx + swing + half), lip, edge if shade is None else shade)
    img.ellipse(cx + swing * 1.25, lip + 3, 3, 3, edge)
    img.ellipse(cx + swing * 1.25, lip + 3, 2, 2, clapper)
