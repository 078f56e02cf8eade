#!/usr/bin/python3
"""Compares what a sound device played with the show's own sound.

Usage: compare_sound.py REFERENCE.wav RECORDING.f32 [--every SECONDS] [--check MS]

REFERENCE.wav is the headless run's --wav (16-bit mono, 48 kHz); RECORDING.f32 is what the
device played, as raw 32-bit float mono at 48 kHz (parec --format=float32le). Both are
reduced to where sound is and is not, 1 ms at a time, and a window of a few seconds slides
along the recording to find where it lies in the reference. The first window fixes the
device's latency; every later one says how far the device's sound has moved from the machine
clock since. Each window only looks near where the last one was, so a tune that repeats
cannot pull the match a bar away. A device that ran dry plays the rest later: where a note is
not near where it was due, and the notes from it on all lie later by one amount (up to a
second), the match follows them, and the drift shows the step.

A gap inside a note is a moment of silence at the device where the show's note sounds: the
sound broke off, faded or not. A hard edge is a sample that jumps between sound and exact
silence with no fade: a cut inside a tone, or a device that ran dry.

With --check MS the exit status is 1 unless every note was found at the device, each within
MS of where the first one put it, none with a gap inside, and the device made no hard edge
that the show's own sound does not have.
"""
import sys
import wave

import numpy as np

RATE = 48000
MS = RATE // 1000
REACH = 60  # ms a note may lie from where the last one put it
FOLLOW = 1000  # ms the notes may come later after the device ran dry
AGREE = 4  # notes that must lie later by the same amount for the match to follow them
TIGHT = 3  # ms they may differ by
LEAD = 10  # ms of silence put before both


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2 and w.getnchannels() == 1 and w.getframerate() == RATE
        return np.frombuffer(w.readframes(w.getnframes()), dtype="<i2") / 32767.0


def read_f32(path):
    return np.fromfile(path, dtype="<f4").astype(np.float64)


def sounding(x):
    """One value per millisecond: 1 where the voice sounds. A moment of silence goes first, so
    that a first note at the very start has an onset too."""
    n = len(x) // MS
    env = np.abs(x[: n * MS]).reshape(n, MS).max(axis=1)
    return np.concatenate([np.zeros(LEAD), (env > 0.02 * env.max()).astype(np.float64)])


def first_lag(ref, rec):
    """Where the recording's first sounding stretch lies in the reference, by correlation."""
    start = int(np.argmax(rec > 0))
    part = rec[start : start + 20000] * 2 - 1
    whole = np.concatenate([ref, np.zeros(len(part))]) * 2 - 1
    size = 1 << int(np.ceil(np.log2(len(whole) + len(part))))
    corr = np.fft.irfft(np.fft.rfft(whole, size) * np.conj(np.fft.rfft(part, size)), size)
    return start - int(np.argmax(corr[: len(ref)]))


def onsets(b):
    """Milliseconds where sound starts after silence."""
    return np.nonzero(np.diff(b) > 0)[0] + 1


def notes(b):
    """(onset, end) in milliseconds of each stretch of sound."""
    d = np.diff(np.concatenate([[0.0], b, [0.0]]))
    return list(zip(np.nonzero(d > 0)[0], np.nonzero(d < 0)[0]))


def nearest(played, want):
    """The onset at the device nearest to `want`, or None."""
    k = int(np.searchsorted(played, want))
    near = [played[i] for i in (k - 1, k) if 0 <= i < len(played)]
    return min(near, key=lambda p: abs(p - want)) if near else None


def agrees(played, shown, j, lag):
    """Whether note j and the ones after it all lie at `lag`."""
    for due, _ in shown[j : j + AGREE]:
        at = nearest(played, due + lag)
        if at is None or abs(at - due - lag) > TIGHT:
            return False
    return True


def later_lag(played, shown, j, lag):
    """The lag from note j on when the device played it and the notes after it later than
    `lag` by one amount, or None. The earliest such onset wins."""
    due = shown[j][0]
    first = int(np.searchsorted(played, due + lag + 1))
    for p in played[first:]:
        if p > due + lag + FOLLOW:
            break
        if agrees(played, shown, j, int(p - due)):
            return int(p - due)
    return None


def offsets(ref, rec, lag):
    """(seconds into the recording, lag in ms, the note) for each note of the show found at
    the device. Each note is looked for near where the last one was; the device's own extra
    onsets (a cut splits a note in two) lie farther from where a note is due than the note
    itself."""
    found = []
    played = onsets(rec)
    shown = notes(ref)
    for j, (due, end) in enumerate(shown):
        at = nearest(played, due + lag)
        if at is None:
            continue
        step = at - due - lag
        if abs(step) > TIGHT and not agrees(played, shown, j, int(at - due)):
            # Not where the notes after it are either: a note the device split in two
            # starts again there. The notes may all have come later.
            new = later_lag(played, shown, j, lag)
            if new is not None:
                at = due + new
            elif abs(step) > REACH:
                continue
        lag = int(at - due)
        found.append((at / 1000.0, lag, (due, end)))
    return found


def gaps(rec, found):
    """The notes found at the device with a moment of silence inside: the device's sound
    broke off within the note. A millisecond at either end is the onset's and the fade's."""
    broken = []
    for t, lag, (due, end) in found:
        inside = rec[due + lag + 2 : end + lag - 2]
        if len(inside) and inside.min() == 0:
            broken.append(t)
    return broken


def hard_edges(x):
    """Sample positions where sound meets three or more samples of exact silence."""
    zero = x == 0.0
    loud = np.abs(x) > 0.01
    run3 = zero[:-2] & zero[1:-1] & zero[2:]
    ends = np.nonzero(loud[:-3] & run3[1:])[0] + 1
    starts = np.nonzero(run3[:-1] & loud[3:])[0] + 3
    return np.sort(np.concatenate([ends, starts]))


def main():
    ref_x, rec_x = read_wav(sys.argv[1]), read_f32(sys.argv[2])
    every = float(sys.argv[sys.argv.index("--every") + 1]) if "--every" in sys.argv else 15.0
    ref, rec = sounding(ref_x), sounding(rec_x)
    lag = first_lag(ref, rec)
    found = offsets(ref, rec, lag)
    if not found:
        sys.exit("no notes found at the device")
    base = found[0][1]
    drift = np.array([d - base for _, d, _ in found])
    print(f"recording {len(rec_x) / RATE:.1f} s, show {len(ref_x) / RATE:.1f} s, "
          f"{len(found)} notes of {len(onsets(ref))} found at the device")
    shown = -every
    for (t, d, _), dd in zip(found, drift):
        if t - shown >= every:
            print(f"  at {t:6.1f} s: {dd:+4d} ms")
            shown = t
    jumps = [(t, int(b - a)) for (t, _, _), a, b in zip(found[1:], drift, drift[1:]) if abs(b - a) > 5]
    for t, j in jumps[:20]:
        print(f"  step of {j:+d} ms at {t:.1f} s")
    print(f"against the machine clock: min {drift.min():+d} ms, max {drift.max():+d} ms, "
          f"last {drift[-1]:+d} ms")
    broken = gaps(rec, found)
    print(f"gaps inside a note: {len(broken)}"
          + (f" (first at {broken[0]:.1f} s)" if broken else ""))
    ref_edges, rec_edges = hard_edges(ref_x), hard_edges(rec_x)
    print(f"hard edges: {len(rec_edges)} at the device, {len(ref_edges)} in the show's own sound"
          + (f" (first at the device at {rec_edges[0] / RATE:.3f} s)" if len(rec_edges) else ""))
    if "--check" in sys.argv:
        limit = float(sys.argv[sys.argv.index("--check") + 1])
        whole = len(found) == len(onsets(ref)) and not broken and len(rec_edges) <= len(ref_edges)
        if not whole or np.abs(drift).max() > limit:
            sys.exit(f"not within {limit:g} ms, or not whole")


if __name__ == "__main__":
    main()
