#!/usr/bin/python3
"""How far the window's pictures lie from their sound: each picture shown while the music
plays, against the moment the sink played the same machine time.

Usage: picture_offset.py REFERENCE.wav REFERENCE.log RECORDING.f32 STAMPS AUDIO.LOG

REFERENCE.wav and RECORDING.f32 are compare_sound.py's (the headless run's sound and what the
sink played); REFERENCE.log is the headless run's --sound-log, which says at what machine time
each tone of REFERENCE.wav sounds; STAMPS is stamp_arrivals.py's, the monotonic clock's time at
which each piece of the recording arrived; AUDIO.LOG the window's --audio-log, whose "picture
at W s: machine M s" lines say when each picture went up.

The sink plays at its sample rate: sample k of the recording is played at T0 + k / rate. A
sink renders ahead of playing and hands what it rendered to the recording at once, so a piece
arrives no later than it is played, and the first piece of each burst arrives as it is
played: T0 is where the arrivals' upper edge lies (their 98th percentile, against a late
wake-up of the recorder). The recording's notes, matched to the reference's, tie machine time
to recording samples; a picture at machine time M is then heard at T0 plus where M lies in
the recording. A picture counts while the music plays: from its first note to its last.
"""
import re
import sys

import numpy as np

sys.path.insert(0, __file__.rsplit("/", 1)[0])
import compare_sound as cs  # noqa: E402


def play_line(stamps_path):
    rows = np.loadtxt(stamps_path, ndmin=2)
    arrived, total = rows[:, 0], rows[:, 1]
    first = np.concatenate([[0], total[:-1]])  # the piece's first sample
    return float(np.percentile(arrived - first / cs.RATE, 98))


TICK_MS = 2048 / 1193.18  # a tone generator tick


def machine_origin(log_path, onsets):
    """The machine time (ms) of the reference's first sample: where the sound log's tones and
    the reference's onsets agree best."""
    tones = []
    with open(log_path) as log:
        for line in log:
            start, frequency, _ = (int(v) for v in line.split())
            if frequency > 0:
                tones.append(start * TICK_MS)
    tones = np.array(tones)
    best, origin = -1, 0.0
    for tone in tones[:200]:
        guess = tone - onsets[0]
        agree = sum(np.min(np.abs(tones - (o + guess))) < 3 for o in onsets[:30])
        if agree > best:
            best, origin = agree, guess
    return origin


def main():
    ref, rec = cs.sounding(cs.read_wav(sys.argv[1])), cs.sounding(cs.read_f32(sys.argv[3]))
    found = cs.offsets(ref, rec, cs.first_lag(ref, rec))
    # Past the end of a recording cut short the matching wanders: only notes where most lie.
    middle = np.median([lag for _, lag, _ in found]) if found else 0
    found = [f for f in found if abs(f[1] - middle) < 50]
    if not found:
        sys.exit("no notes found at the sink")
    t0 = play_line(sys.argv[4])
    # Machine ms -> recording ms, note by note: lag in ms by onset.
    onsets = np.array([due for _, _, (due, _) in found], dtype=float) - cs.LEAD
    origin = machine_origin(sys.argv[2], onsets)
    onsets += origin
    lags = np.array([lag for _, lag, _ in found], dtype=float) - origin
    pictures = []
    pattern = re.compile(r"picture at ([0-9.]+) s: machine (-?[0-9.]+) s")
    with open(sys.argv[5]) as log:
        for line in log:
            m = pattern.match(line)
            if m:
                pictures.append((float(m.group(1)), float(m.group(2)) * 1000))
    shown = []
    ends = [end for _, _, (_, end) in found]
    last = max(ends) - cs.LEAD + origin
    for wall, machine_ms in pictures:
        if machine_ms < onsets[0] or machine_ms > last:
            continue
        k = max(0, int(np.searchsorted(onsets, machine_ms, side="right")) - 1)
        heard = t0 + (machine_ms + lags[k]) / 1000.0
        shown.append((wall - heard) * 1000)
    if not shown:
        sys.exit("no pictures shown while the music played")
    x = np.array(shown)
    print(f"pictures against their sound ({len(x)} shown while the music played): median "
          f"{np.median(x):+.0f} ms, 5 % {np.percentile(x, 5):+.0f} ms, 95 % "
          f"{np.percentile(x, 95):+.0f} ms (later than the sound: +)")


if __name__ == "__main__":
    main()
