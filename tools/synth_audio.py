#!/usr/bin/env python3
"""Synthesises every sound the game ships, as 16-bit mono WAV at 22050 Hz (standard library only):
into assets/audio/ the recording tool's music tracks (named as the music choices name them) and
cues, and into assets/audio/game/ the sounds of play and the game's quiet music loop. Every music
track is a whole number of bars whose note tails wrap round to its start, so it loops without a
seam. Run from anywhere; the output is the same on every run."""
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


def write(path, samples, level=0.85):
    peak = max(1e-6, max(abs(s) for s in samples))
    k = level / peak
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * k)) * 32767)) for s in samples))


def tone(buf, start, dur, f, vol, wave_kind="sine", attack=0.01, release=0.08):
    n0, n = int(start * RATE), int(dur * RATE)
    for i in range(n):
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
        buf[(n0 + i) % len(buf)] += v * env * vol


def drums(buf, bpm, seconds, rng, busy):
    beat = 60.0 / bpm
    t = 0.0
    step = 0
    while t < seconds:
        n0 = int(t * RATE)
        if step % 4 == 0 or (busy and step % 4 == 2):  # kick: falling sine
            for i in range(int(0.18 * RATE)):
                tt = i / RATE
                buf[(n0 + i) % len(buf)] += math.sin(2 * math.pi * (120 - 300 * tt) * tt) * math.exp(-tt * 18) * 0.8
        if step % 4 == 2 or (busy and step % 8 == 7):  # snare: noise burst
            for i in range(int(0.12 * RATE)):
                buf[(n0 + i) % len(buf)] += (rng.random() * 2 - 1) * math.exp(-i / RATE * 30) * 0.35
        for i in range(int(0.03 * RATE)):  # hat on every step
            buf[(n0 + i) % len(buf)] += (rng.random() * 2 - 1) * math.exp(-i / RATE * 120) * 0.12
        t += beat / 2
        step += 1


def track(bars, bpm, chords, melody, lead, busy, seed, drums_on=True, pad=0.12, lead_vol=0.25):
    """`bars` bars of music; the melody repeats to fill them, and the end runs into the start."""
    beat = 60.0 / bpm
    bar = 4 * beat
    seconds = bars * bar
    buf = [0.0] * int(round(seconds * RATE))
    rng = random.Random(seed)
    for k in range(bars):
        root = chords[k % len(chords)]
        t = k * bar
        for note in root:
            tone(buf, t, bar, freq(note), pad, "organ", 0.05, 0.2)
        tone(buf, t, beat * 0.9, freq(root[0][:-1] + "2"), 0.3, "sine")
        tone(buf, t + 2 * beat, beat * 0.9, freq(root[0][:-1] + "2"), 0.3, "sine")
    t, k = 0.0, 0
    while t < seconds - 1e-6:
        note, length = melody[k % len(melody)]
        if note != "-":
            tone(buf, t, length * beat * 0.95, freq(note), lead_vol, lead)
        t += length * beat
        k += 1
    if drums_on:
        drums(buf, bpm, seconds - 1e-6, rng, busy)
    return buf


# name: (bars, bpm, chords, melody, lead, busy)
TRACKS = {
    "FunPuzzle_1": (8, 118, [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]],
                    [("E5", 0.5), ("G5", 0.5), ("C6", 1), ("B5", 0.5), ("G5", 0.5), ("A5", 1), ("-", 0.5),
                     ("F5", 0.5), ("E5", 0.5), ("D5", 0.5), ("G5", 2)], "square", False),
    "Happy_1": (8, 128, [["G3", "B3", "D4"], ["D4", "F#4", "A4"], ["E4", "G4", "B4"], ["C4", "E4", "G4"]],
                [("B4", 0.5), ("D5", 0.5), ("G5", 0.5), ("D5", 0.5), ("E5", 1), ("C5", 1), ("D5", 0.5),
                 ("B4", 0.5), ("A4", 1)], "sine", True),
    "Adventure": (8, 100, [["D4", "F4", "A4"], ["A#3", "D4", "F4"], ["C4", "E4", "G4"], ["A3", "C#4", "E4"]],
                  [("D5", 1), ("A4", 0.5), ("D5", 0.5), ("F5", 1), ("E5", 1), ("C5", 1.5), ("D5", 0.5),
                   ("A4", 2)], "saw", False),
    "Chase": (8, 150, [["E4", "G4", "B4"], ["C4", "E4", "G4"], ["D4", "F#4", "A4"], ["B3", "D#4", "F#4"]],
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


def noise_sweep(seconds, seed, lo, hi, decay=None):
    """Filtered noise whose brightness rises from `lo` to `hi` (one-pole low-pass coefficients)."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    buf, lp = [0.0] * n, 0.0
    for i in range(n):
        t = i / RATE
        a = lo + (hi - lo) * math.sin(math.pi * t / seconds)
        lp += a * ((rng.random() * 2 - 1) - lp)
        buf[i] = lp * (math.exp(-t * decay) if decay else math.sin(math.pi * t / seconds))
    return buf


def cue_whoosh():
    return noise_sweep(0.6, 7, 0.05, 0.45)


def cue_success():
    buf = [0.0] * int(1.2 * RATE)
    for k, n in enumerate(["C5", "E5", "G5", "C6"]):
        tone(buf, k * 0.12, 1.2 - k * 0.12, freq(n), 0.3, "organ", 0.01, 0.5)
    return buf


# ---- sounds of play (audio/game/)

def piece_tap():
    """A light wooden tick as a piece lifts off."""
    buf = [0.0] * int(0.09 * RATE)
    for i in range(len(buf)):
        t = i / RATE
        buf[i] = (math.sin(2 * math.pi * 1900 * t) + 0.5 * math.sin(2 * math.pi * 3100 * t)) * math.exp(-t * 70)
    return buf


def piece_mount():
    """A soft, low click-thud as a piece lands on its place."""
    buf = [0.0] * int(0.22 * RATE)
    rng = random.Random(11)
    for i in range(len(buf)):
        t = i / RATE
        body = math.sin(2 * math.pi * (420 - 500 * t) * t) * math.exp(-t * 28)
        click = (rng.random() * 2 - 1) * math.exp(-t * 400) * 0.5
        buf[i] = body + click
    tone(buf, 0.0, 0.16, freq("E6"), 0.18, "sine", 0.002, 0.14)
    return buf


def piece_refuse():
    """Two short low buzzes: that piece cannot go yet."""
    buf = [0.0] * int(0.3 * RATE)
    for start in (0.0, 0.14):
        tone(buf, start, 0.11, 150, 0.5, "square", 0.004, 0.05)
        tone(buf, start, 0.11, 156, 0.3, "saw", 0.004, 0.05)
    return buf


def piece_send_back():
    """A quick downward slide with a bump: the piece hit another and goes back."""
    buf = [0.0] * int(0.32 * RATE)
    for i in range(len(buf)):
        t = i / RATE
        buf[i] = math.sin(2 * math.pi * (700 * t - 900 * t * t)) * math.exp(-t * 9) * 0.6
    bump = noise_sweep(0.08, 13, 0.3, 0.3, decay=60)
    for i, v in enumerate(bump):
        buf[i] += v
    return buf


def puzzle_explode():
    """A soft pop with a rush of air as the object flies apart."""
    buf = noise_sweep(0.7, 17, 0.08, 0.5, decay=5)
    for i in range(int(0.3 * RATE)):
        t = i / RATE
        buf[i] += math.sin(2 * math.pi * (90 - 120 * t) * t) * math.exp(-t * 12) * 1.2
    return buf


def level_success():
    """A bright rising arpeggio and a held major chord."""
    buf = [0.0] * int(1.5 * RATE)
    for k, n in enumerate(["G4", "C5", "E5", "G5"]):
        tone(buf, k * 0.09, 0.3, freq(n), 0.32, "square", 0.003, 0.2)
    for n in ("C5", "E5", "G5", "C6"):
        tone(buf, 0.38, 1.1, freq(n), 0.18, "organ", 0.01, 0.8)
    return buf


def level_fail():
    """A falling three-note phrase, gently."""
    buf = [0.0] * int(1.2 * RATE)
    for k, n in enumerate(["E4", "D#4", "D4"]):
        tone(buf, k * 0.22, 0.3 if k < 2 else 0.8, freq(n), 0.35, "saw", 0.01, 0.25)
        tone(buf, k * 0.22, 0.3 if k < 2 else 0.8, freq(n) / 2, 0.25, "sine", 0.01, 0.25)
    return buf


def coin_arrive():
    """The two-tone ting of a coin reaching the counter."""
    buf = [0.0] * int(0.35 * RATE)
    tone(buf, 0.0, 0.07, freq("B5"), 0.4, "square", 0.002, 0.03)
    tone(buf, 0.06, 0.29, freq("E6"), 0.4, "square", 0.002, 0.25)
    return buf


def button_press():
    """A round, short blip."""
    buf = [0.0] * int(0.1 * RATE)
    for i in range(len(buf)):
        t = i / RATE
        buf[i] = math.sin(2 * math.pi * (600 + 2500 * t) * t) * math.exp(-t * 45)
    return buf


def music_loop():
    """The quiet loop under play: soft pads, a gentle bell melody, no drums."""
    return track(4, 92, [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]],
                 [("E5", 1), ("G5", 1), ("C5", 2), ("D5", 1), ("E5", 1), ("G4", 2), ("A4", 1), ("C5", 1),
                  ("E5", 1), ("D5", 1), ("C5", 4)], "sine", False, 23, drums_on=False, pad=0.1, lead_vol=0.18)


GAME_SOUNDS = (("PieceTap", piece_tap), ("PieceMount", piece_mount), ("PieceRefuse", piece_refuse),
               ("PieceSendBack", piece_send_back), ("PuzzleExplode", puzzle_explode),
               ("LevelSuccess", level_success), ("LevelFail", level_fail), ("CoinArrive", coin_arrive),
               ("ButtonPress", button_press))


def main():
    os.makedirs(os.path.join(OUT, "game"), exist_ok=True)
    for k, (name, (bars, bpm, chords, melody, lead, busy)) in enumerate(sorted(TRACKS.items())):
        write(os.path.join(OUT, name + ".wav"), track(bars, bpm, chords, melody, lead, busy, k + 1))
    for name, fn in (("Tap", cue_tap), ("Pop", cue_pop), ("Whoosh", cue_whoosh), ("Success", cue_success)):
        write(os.path.join(OUT, name + ".wav"), fn())
    for name, fn in GAME_SOUNDS:
        write(os.path.join(OUT, "game", name + ".wav"), fn())
    write(os.path.join(OUT, "game", "MusicLoop.wav"), music_loop(), level=0.5)


if __name__ == "__main__":
    main()
