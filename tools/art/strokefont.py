"""Bold capitals drawn as pen strokes on a 5 x 7 grid (x 0..4, y 0..6). Drawn with a
square pen they give clean block letters at any size: the show's big letters, the title
and the heading all use them."""

OCT = [(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]
P_BOWL = [(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)]

STROKES = {
    "A": [[(0, 6), (0, 1.5), (1.5, 0), (2.5, 0), (4, 1.5), (4, 6)], [(0, 3.5), (4, 3.5)]],
    "B": [[(0, 0), (0, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)],
          [(0, 0), (3, 0), (4, 1), (4, 2), (3, 3)]],
    "C": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5)]],
    "D": [[(0, 0), (0, 6), (2.5, 6), (4, 4.5), (4, 1.5), (2.5, 0), (0, 0)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "F": [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    "G": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3.5), (2.5, 3.5)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "I": [[(1, 0), (3, 0)], [(2, 0), (2, 6)], [(1, 6), (3, 6)]],
    "J": [[(1.5, 0), (4, 0)], [(3.5, 0), (3.5, 5), (2.5, 6), (1, 6), (0, 5)]],
    "K": [[(0, 0), (0, 6)], [(4, 0), (1, 3), (0, 3)], [(1, 3), (4, 6)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "M": [[(0, 6), (0, 0), (2, 2.5), (4, 0), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": [OCT],
    "P": [P_BOWL],
    "Q": [OCT, [(2.5, 4.5), (4, 6)]],
    "R": [P_BOWL, [(2, 3), (4, 6)]],
    "S": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6),
           (1, 6), (0, 5)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "U": [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]],
    "V": [[(0, 0), (0, 2.5), (2, 6), (4, 2.5), (4, 0)]],
    "W": [[(0, 0), (0, 6), (2, 4), (4, 6), (4, 0)]],
    "X": [[(0, 0), (0, 0.5), (4, 5.5), (4, 6)], [(4, 0), (4, 0.5), (0, 5.5), (0, 6)]],
    "Y": [[(0, 0), (0, 1), (2, 3), (4, 1), (4, 0)], [(2, 3), (2, 6)]],
    "Z": [[(0, 0), (4, 0), (4, 1), (0, 5), (0, 6), (4, 6)]],
    "'": [[(2, 0), (2, 1), (1.5, 2)]],
    "-": [[(0.5, 3), (3.5, 3)]],
    "!": [[(2, 0), (2, 4)], [(2, 6), (2, 6)]],
    " ": [],
}


def draw(img, ch, x, y, ux, uy, pen, c):
    """Draws one letter with the pen's top-left at (x, y) for grid point (0, 0)."""
    off = pen // 2
    for stroke in STROKES[ch]:
        pts = [(x + off + gx * ux, y + off + gy * uy) for gx, gy in stroke]
        if len(pts) == 1:
            pts = pts * 2
        img.polyline(pts, c, pen)


def size(ux, uy, pen):
    return int(round(4 * ux)) + pen, int(round(6 * uy)) + pen


def word(img, s, x, y, ux, uy, pen, c, gap, shadow=None):
    """Writes s; shadow = (colour, dx, dy) is drawn under each letter. Returns the end x."""
    w, _ = size(ux, uy, pen)
    cx = x
    for ch in s:
        if shadow:
            draw(img, ch, cx + shadow[1], y + shadow[2], ux, uy, pen, shadow[0])
        cx += w + gap
    cx = x
    for ch in s:
        draw(img, ch, cx, y, ux, uy, pen, c)
        cx += w + gap
    return cx - gap


def word_width(s, ux, uy, pen, gap):
    w, _ = size(ux, uy, pen)
    return len(s) * (w + gap) - gap
