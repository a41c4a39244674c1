#!/usr/bin/env python3
"""Synthesises the recording tool's sounds into assets/audio/: short music tracks (named as the
music choices name them) and a few cues, as 16-bit mono WAV at 22050 Hz (standard library only).
Run from the repository root; the output is the same on every run."""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "audio")
NOTE = {n: i for i, n in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def freq(name):
    """'A4' -> 440 Hz."""
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((NOTE[pitch] + 12 * (octave + 1) - 69) / 12)


def write(path, samples):
    peak = max(1e-6, max(abs(s) for s in samples))
    k = 0.85 / peak
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * k)) * 32767)) for s in samples))


def tone(buf, start, dur, f, vol, wave_kind="sine", attack=0.01, release=0.08):
    n0, n = int(start * RATE), int(dur * RATE)
    for i in range(n):
        if n0 + i >= len(buf):
            break
        t = i / RATE
        env = min(1.0, t / attack) * min(1.0, max(0.0, (dur - t) / release))
        ph = 2 * math.pi * f * t
        if wave_kind == "sine":
            v = math.sin(ph)
        elif wave_kind == "square":
            v = 0.6 * (1 if math.sin(ph) >= 0 else -1) + 0.4 * math.sin(ph)
        elif wave_kind == "saw":
            v = 2 * ((f * t) % 1.0) - 1
        else:  # soft organ
            v = math.sin(ph) + 0.5 * math.sin(2 * ph) + 0.25 * math.sin(3 * ph)
        buf[n0 + i] += v * env * vol


def drums(buf, bpm, seconds, rng, busy):
    beat = 60.0 / bpm
    t = 0.0
    step = 0
    while t < seconds:
        n0 = int(t * RATE)
        if step % 4 == 0 or (busy and step % 4 == 2):  # kick: falling sine
            for i in range(int(0.18 * RATE)):
                if n0 + i < len(buf):
                    tt = i / RATE
                    buf[n0 + i] += math.sin(2 * math.pi * (120 - 300 * tt) * tt) * math.exp(-tt * 18) * 0.8
        if step % 4 == 2 or (busy and step % 8 == 7):  # snare: noise burst
            for i in range(int(0.12 * RATE)):
                if n0 + i < len(buf):
                    buf[n0 + i] += (rng.random() * 2 - 1) * math.exp(-i / RATE * 30) * 0.35
        for i in range(int(0.03 * RATE)):  # hat on every step
            if n0 + i < len(buf):
                buf[n0 + i] += (rng.random() * 2 - 1) * math.exp(-i / RATE * 120) * 0.12
        t += beat / 2
        step += 1


def track(seconds, bpm, chords, melody, lead, busy, seed):
    buf = [0.0] * int(seconds * RATE)
    rng = random.Random(seed)
    beat = 60.0 / bpm
    bar = 4 * beat
    t, k = 0.0, 0
    while t < seconds:
        root = chords[k % len(chords)]
        for note in root:
            tone(buf, t, bar, freq(note), 0.12, "organ", 0.05, 0.2)
        tone(buf, t, beat * 0.9, freq(root[0][:-1] + "2"), 0.3, "sine")
        tone(buf, t + 2 * beat, beat * 0.9, freq(root[0][:-1] + "2"), 0.3, "sine")
        t += bar
        k += 1
    t, k = 0.0, 0
    while t < seconds:
        note, length = melody[k % len(melody)]
        if note != "-":
            tone(buf, t, length * beat * 0.95, freq(note), 0.25, lead)
        t += length * beat
        k += 1
    drums(buf, bpm, seconds, rng, busy)
    fade = int(0.5 * RATE)
    for i in range(fade):
        buf[-1 - i] *= i / fade
    return buf


TRACKS = {
    "FunPuzzle_1": (118, [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]],
                    [("E5", 0.5), ("G5", 0.5), ("C6", 1), ("B5", 0.5), ("G5", 0.5), ("A5", 1), ("-", 0.5),
                     ("F5", 0.5), ("E5", 0.5), ("D5", 0.5), ("G5", 2)], "square", False),
    "Happy_1": (128, [["G3", "B3", "D4"], ["D4", "F#4", "A4"], ["E4", "G4", "B4"], ["C4", "E4", "G4"]],
                [("B4", 0.5), ("D5", 0.5), ("G5", 0.5), ("D5", 0.5), ("E5", 1), ("C5", 1), ("D5", 0.5),
                 ("B4", 0.5), ("A4", 1)], "sine", True),
    "Adventure": (100, [["D4", "F4", "A4"], ["A#3", "D4", "F4"], ["C4", "E4", "G4"], ["A3", "C#4", "E4"]],
                  [("D5", 1), ("A4", 0.5), ("D5", 0.5), ("F5", 1), ("E5", 1), ("C5", 1.5), ("D5", 0.5),
                   ("A4", 2)], "saw", False),
    "Chase": (150, [["E4", "G4", "B4"], ["C4", "E4", "G4"], ["D4", "F#4", "A4"], ["B3", "D#4", "F#4"]],
              [("E5", 0.25), ("E5", 0.25), ("G5", 0.5), ("E5", 0.25), ("D5", 0.25), ("B4", 0.5),
               ("F#5", 0.5), ("G5", 0.5)], "square", True),
}


def cue_tap():
    buf = [0.0] * int(0.15 * RATE)
    tone(buf, 0, 0.12, 1400, 0.8, "sine", 0.002, 0.1)
    return buf


def cue_pop():
    buf = [0.0] * int(0.3 * RATE)
    for i in range(len(buf)):
        t = i / RATE
        buf[i] = math.sin(2 * math.pi * (300 + 1800 * t) * t) * math.exp(-t * 14)
    return buf


def cue_whoosh():
    rng = random.Random(7)
    n = int(0.6 * RATE)
    buf, lp = [0.0] * n, 0.0
    for i in range(n):
        t = i / RATE
        a = 0.05 + 0.4 * math.sin(math.pi * t / 0.6)
        lp += a * ((rng.random() * 2 - 1) - lp)
        buf[i] = lp * math.sin(math.pi * t / 0.6)
    return buf


def cue_success():
    buf = [0.0] * int(1.2 * RATE)
    for k, n in enumerate(["C5", "E5", "G5", "C6"]):
        tone(buf, k * 0.12, 1.2 - k * 0.12, freq(n), 0.3, "organ", 0.01, 0.5)
    return buf


def main():
    os.makedirs(OUT, exist_ok=True)
    for k, (name, (bpm, chords, melody, lead, busy)) in enumerate(sorted(TRACKS.items())):
        write(os.path.join(OUT, name + ".wav"), track(10.0, bpm, chords, melody, lead, busy, k + 1))
    for name, fn in (("Tap", cue_tap), ("Pop", cue_pop), ("Whoosh", cue_whoosh), ("Success", cue_success)):
        write(os.path.join(OUT, name + ".wav"), fn())


if __name__ == "__main__":
    main()
