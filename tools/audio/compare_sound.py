#!/usr/bin/env python3
"""Compares what a sound device played with the show's own sound.

Usage: compare_sound.py REFERENCE.wav RECORDING.f32

REFERENCE.wav is the headless run's --wav (16-bit mono, 48 kHz); RECORDING.f32 is what the
device played, as raw 32-bit float mono at 48 kHz (parec --format=float32le). Every note's
onset is found in both; the first pair fixes the device's latency and every later note's
onset is measured against it, so the figures are how far the device's sound moved away from
the machine clock over the run. A hard edge is a sample that jumps between sound and exact
silence with no fade: a cut inside a tone, or a device that ran dry.
"""
import array
import sys
import wave

RATE = 48000
BLOCK = 48  # 1 ms


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2 and w.getnchannels() == 1 and w.getframerate() == RATE
        a = array.array("h")
        a.frombytes(w.readframes(w.getnframes()))
    return array.array("f", (v / 32767.0 for v in a))


def read_f32(path):
    a = array.array("f")
    with open(path, "rb") as f:
        a.frombytes(f.read())
    return a


def envelope(x):
    return [max(map(abs, x[i:i + BLOCK]), default=0.0) for i in range(0, len(x), BLOCK)]


def onsets(x, env):
    """Sample positions where a note starts after at least 3 ms of near silence."""
    loud = sorted(env)[int(len(env) * 0.99)]
    on, off = 0.05 * loud, 0.005 * loud
    found, quiet = [], 0
    for b, e in enumerate(env):
        if e < off:
            quiet += 1
            continue
        if e > on and quiet >= 3:
            i = b * BLOCK
            while i < len(x) and abs(x[i]) <= on:
                i += 1
            found.append(i)
        if e > off:
            quiet = 0
    return found


def hard_edges(x):
    """Places where sound meets a run of exact silence (3 samples or more) without a fade."""
    edges = []
    for i in range(3, len(x) - 3):
        v = x[i]
        if v != 0.0 or x[i + 1] != 0.0 or x[i + 2] != 0.0:
            continue
        if abs(x[i - 1]) > 0.01:
            edges.append(i)
    for i in range(3, len(x)):
        if abs(x[i]) > 0.01 and x[i - 1] == 0.0 and x[i - 2] == 0.0 and x[i - 3] == 0.0:
            edges.append(i)
    return sorted(edges)


def main():
    ref, rec = read_wav(sys.argv[1]), read_f32(sys.argv[2])
    ref_on, rec_on = onsets(ref, envelope(ref)), onsets(rec, envelope(rec))
    if not ref_on or not rec_on:
        sys.exit("no notes found")
    latency = rec_on[0] - ref_on[0]
    drift, j, used = [], 0, 0
    for r in ref_on:
        want = r + latency + (drift[-1] if drift else 0)
        while j < len(rec_on) and rec_on[j] < want - 0.1 * RATE:
            j += 1
        near = [k for k in range(j, min(j + 8, len(rec_on))) if abs(rec_on[k] - want) <= 0.1 * RATE]
        if near:
            k = min(near, key=lambda k: abs(rec_on[k] - want))
            drift.append(rec_on[k] - r - latency)
            j, used = k + 1, used + 1
    unmatched = len(rec_on) - used
    ms = [1000.0 * d / RATE for d in drift]
    edges = hard_edges(rec)
    print(f"notes: {len(ref_on)} in the show, {len(drift)} found at the device, "
          f"{unmatched} extra onsets at the device")
    print(f"device latency at the first note: {1000.0 * latency / RATE:.1f} ms")
    print(f"onset against the machine clock: min {min(ms):+.1f} ms, max {max(ms):+.1f} ms, "
          f"last {ms[-1]:+.1f} ms")
    print(f"hard edges at the device: {len(edges)}"
          + (f" (first at {edges[0] / RATE:.3f} s)" if edges else ""))


if __name__ == "__main__":
    main()
