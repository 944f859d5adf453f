#!/usr/bin/env python3
"""Writes the game's sounds and its audio mixer under assets/resources/.

Every sound is synthesised here (no recorded or downloaded material), the same
on every run, as 16-bit mono WAV files. The files it writes are committed; the
build does not run this script.

Usage: tools/make_sounds.py [ASSETS_DIR]   (default: the assets/ folder beside tools/)
"""

import json
import math
import os
import random
import struct
import sys

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
RESOURCES = os.path.join(ASSETS, "resources")
SOUNDS = os.path.join(RESOURCES, "sounds")
RATE = 22050


# ---- building blocks -------------------------------------------------------

def silence(seconds):
    return [0.0] * int(seconds * RATE)


def tone(freq, seconds, attack=0.005, decay=None, wave="sine", glide_to=None):
    """A note: `freq` Hz (gliding to `glide_to`), an attack ramp, then an
    exponential fall with time constant `decay` (seconds; None holds)."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq if glide_to is None else freq + (glide_to - freq) * (i / max(1, n - 1))
        phase += 2 * math.pi * f / RATE
        if wave == "sine":
            v = math.sin(phase)
        elif wave == "soft":  # sine with a little second and third harmonic
            v = math.sin(phase) + 0.3 * math.sin(2 * phase) + 0.12 * math.sin(3 * phase)
            v /= 1.42
        else:  # triangle
            v = 2 / math.pi * math.asin(math.sin(phase))
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay is not None:
            env *= math.exp(-t / decay)
        # A short fade at the very end, so nothing clicks.
        tail = min(1.0, (n - i) / (0.004 * RATE))
        out.append(v * env * tail)
    return out


def mix(*parts):
    """Sums (offset seconds, samples, gain) parts into one buffer."""
    length = max(int(offset * RATE) + len(samples) for offset, samples, _ in parts)
    out = [0.0] * length
    for offset, samples, gain in parts:
        start = int(offset * RATE)
        for i, v in enumerate(samples):
            out[start + i] += v * gain
    return out


def normalise(samples, peak):
    top = max(abs(v) for v in samples) or 1.0
    return [v * peak / top for v in samples]


def write_wav(name, samples):
    os.makedirs(SOUNDS, exist_ok=True)
    frames = b"".join(struct.pack("<h", max(-32768, min(32767, int(round(v * 32767))))) for v in samples)
    header = (b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVE" + b"fmt " +
              struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16) + b"data" + struct.pack("<I", len(frames)))
    with open(os.path.join(SOUNDS, name + ".wav"), "wb") as f:
        f.write(header + frames)


def note(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12)


# ---- the effects -----------------------------------------------------------

def tap():
    # A short, bright click with a soft body.
    return normalise(mix((0, tone(1800, 0.05, attack=0.001, decay=0.012), 1.0),
                         (0, tone(900, 0.06, attack=0.001, decay=0.02), 0.6)), 0.7)


def pick_up():
    # Lifted: two quick, bright blips going up.
    return normalise(mix((0, tone(note(7), 0.05, attack=0.002, decay=0.02, wave="soft"), 0.9),
                         (0.045, tone(note(14), 0.07, attack=0.002, decay=0.03, wave="soft"), 1.0)), 0.5)


def release():
    # Put down: one low, round knock that falls away, unlike the pick-up's blips.
    return normalise(mix((0, tone(240, 0.16, attack=0.002, decay=0.05, glide_to=150), 1.0),
                         (0, tone(480, 0.05, attack=0.001, decay=0.012), 0.25)), 0.5)


def paint_loop():
    """Half a second of soft brushing: filtered noise swelling twice. It
    loops without a seam: the filter runs over the loop twice and only the
    second pass is kept, and the swells repeat with the loop."""
    rng = random.Random(7)
    n = int(0.5 * RATE)
    noise = [rng.uniform(-1, 1) for _ in range(n)]
    low, band = 0.0, 0.0
    out = []
    for lap in range(2):
        for i in range(n):
            low += 0.08 * (noise[i] - low)
            band += 0.25 * (low - band)
            if lap == 1:
                swell = 0.65 + 0.35 * math.sin(2 * math.pi * 2 * i / n)
                out.append((low - band) * swell)
    return normalise(out, 0.35)


def commit():
    # The stroke counts: a bell-like three-note sparkle, higher than the pick-up.
    def bell(semitones, seconds):
        f = note(semitones)
        return mix((0, tone(f, seconds, attack=0.002, decay=seconds / 3, wave="sine"), 1.0),
                   (0, tone(f * 2.76, seconds * 0.6, attack=0.001, decay=seconds / 6, wave="sine"), 0.3))
    return normalise(mix((0, bell(15, 0.3), 0.8), (0.06, bell(19, 0.3), 0.8), (0.12, bell(22, 0.45), 1.0)), 0.55)


def count_tick():
    return normalise(tone(2400, 0.025, attack=0.001, decay=0.006), 0.4)


def win():
    # A bright major arpeggio and its chord.
    steps = [3, 7, 10, 15]  # C, E, G, C above A4 = 0
    parts = [(0.11 * k, tone(note(s), 0.9 - 0.11 * k, decay=0.35, wave="soft"), 0.8) for k, s in enumerate(steps)]
    parts += [(0.5, tone(note(s), 0.7, attack=0.02, decay=0.3, wave="sine"), 0.35) for s in (3, 7, 10)]
    return normalise(mix(*parts), 0.6)


def lose():
    # A falling minor third that sags.
    return normalise(mix((0, tone(note(-2), 0.35, decay=0.2, wave="triangle", glide_to=note(-2.3)), 1.0),
                         (0.3, tone(note(-5), 0.75, decay=0.35, wave="triangle", glide_to=note(-5.6)), 1.0)), 0.5)


def music_loop():
    """Eight seconds of a light four-chord pattern at 120 beats a minute: a
    plucked arpeggio over soft held chords. Tails that run past the end wrap
    round to the start, so the loop has no seam."""
    beat = 0.5
    length = int(8 * 2 * beat * RATE)
    out = [0.0] * length
    chords = [[-9, -5, -2], [-4, 0, 3], [-7, -3, 0], [-2, 2, 5]]  # C, F, A minor, G (in semitones from A4)
    pattern = [0, 1, 2, 1, 0, 2, 1, 2]

    def add(offset, samples, gain):
        start = int(offset * RATE)
        for i, v in enumerate(samples):
            out[(start + i) % length] += v * gain

    for bar, chord in enumerate(chords):
        start = bar * 4 * beat
        for s in chord:
            add(start, tone(note(s - 12), 4 * beat, attack=0.08, decay=1.6, wave="sine"), 0.22)
        for k, step in enumerate(pattern):
            add(start + k * beat / 2, tone(note(chord[step]), 0.45, attack=0.003, decay=0.14, wave="soft"), 0.3)
        add(start, tone(note(chord[0] - 24), 1.8, attack=0.01, decay=0.5, wave="triangle"), 0.35)
    return normalise(out, 0.6)


SOUND_MAKERS = {
    "tap": tap,
    "pick_up": pick_up,
    "release": release,
    "paint_loop": paint_loop,
    "commit": commit,
    "count_tick": count_tick,
    "win": win,
    "lose": lose,
    "music_loop": music_loop,
}


def write_mixer():
    mixer = {"master": {"name": "Master", "volume": 0, "children": [{"name": "BGM", "volume": -9},
                                                                   {"name": "SFX", "volume": -2}]},
             "exposed": {"BGM_Volume": "Master/BGM", "SFX_Volume": "Master/SFX"}}
    with open(os.path.join(RESOURCES, "AudioMixer.mixer.json"), "w") as f:
        json.dump(mixer, f, indent=1)
        f.write("\n")


def main():
    for name, make in SOUND_MAKERS.items():
        samples = make()
        write_wav(name, samples)
        print(f"sounds/{name}: {len(samples) / RATE:.2f} s")
    write_mixer()


if __name__ == "__main__":
    main()
