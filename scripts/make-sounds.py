#!/usr/bin/env python3
"""Makes the walking player's movement sounds as 16-bit mono PCM WAV files in assets/sounds/.

Every sound is built here from seeded noise and sine thumps, so the output is the same on every
run: footsteps (soft heel thumps with a gritty scuff), running steps (shorter and brighter),
a jump (a push-off scuff with a rising breath), a landing (a heavy low thump), a slide
(a long scrape that fades out), and the car's two loops: an engine hum (a few harmonics of a low
note with a firing rumble; the car raises its pitch with speed) and a tyre squeal (a shrill band
of noise that wavers), and the scenes' ambience loops by day and by night: the street (traffic
rumbling past; at night sparser, with crickets), the home (a quiet room with birds outside; at
night a clock ticking), the shop (a fridge hum, a murmur and a till's beep) and the camp (wind and
birds). The loops are whole periods, so they repeat without a click. Usage: python3 scripts/make-sounds.py [output folder]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def lowpass(samples, cutoff):
    """One-pole low-pass filter at about `cutoff` Hz."""
    a = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)
    out, y = [], 0.0
    for x in samples:
        y += a * (x - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [x - l for x, l in zip(samples, low)]


def envelope(n, attack, decay):
    """Linear attack over `attack` seconds, then exponential decay with time constant `decay`."""
    a = max(1, int(attack * RATE))
    return [(i / a) if i < a else math.exp(-(i - a) / (decay * RATE)) for i in range(n)]


def noise(rng, n):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def thump(n, freq_start, freq_end, decay):
    """A sine whose pitch falls from freq_start to freq_end, decaying."""
    out, phase = [], 0.0
    for i in range(n):
        t = i / n
        f = freq_start + (freq_end - freq_start) * t
        phase += 2 * math.pi * f / RATE
        out.append(math.sin(phase) * math.exp(-i / (decay * RATE)))
    return out


def mix(*parts):
    n = max(len(p) for p, _ in parts)
    out = [0.0] * n
    for p, gain in parts:
        for i, x in enumerate(p):
            out[i] += x * gain
    return out


def normalise(samples, peak=0.8):
    m = max(abs(x) for x in samples) or 1.0
    return [x * peak / m for x in samples]


def fade_out(samples, seconds=0.01):
    n = min(len(samples), int(seconds * RATE))
    for i in range(n):
        samples[-1 - i] *= i / n
    return samples


def footstep(rng, length, thump_freq, scuff_cutoff, scuff_gain):
    n = int(length * RATE)
    env = envelope(n, 0.003, length / 5)
    scuff = [x * e for x, e in zip(lowpass(noise(rng, n), scuff_cutoff), env)]
    body = thump(n, thump_freq * 1.6, thump_freq, length / 6)
    return fade_out(normalise(mix((body, 1.0), (scuff, scuff_gain)), 0.7))


def jump(rng):
    n = int(0.28 * RATE)
    scuff = [x * e for x, e in zip(lowpass(noise(rng, n), 1800), envelope(n, 0.004, 0.05))]
    breath = highpass(lowpass(noise(rng, n), 3500), 600)
    breath = [x * math.sin(math.pi * i / n) ** 2 for i, x in enumerate(breath)]
    body = thump(n, 140, 90, 0.04)
    return fade_out(normalise(mix((body, 0.8), (scuff, 1.0), (breath, 0.5)), 0.7))


def land(rng):
    n = int(0.35 * RATE)
    body = thump(n, 110, 45, 0.09)
    crunch = [x * e for x, e in zip(lowpass(noise(rng, n), 1200), envelope(n, 0.002, 0.05))]
    return fade_out(normalise(mix((body, 1.0), (crunch, 0.9)), 0.85))


def slide(rng):
    n = int(0.9 * RATE)
    scrape = highpass(lowpass(noise(rng, n), 2500), 300)
    grain = lowpass(noise(rng, n), 40)  # slow wobble of the scrape's loudness
    g = max(abs(x) for x in grain) or 1.0
    env = envelope(n, 0.03, 0.35)
    out = [x * e * (0.7 + 0.3 * w / g) for x, e, w in zip(scrape, env, grain)]
    return fade_out(normalise(out, 0.6), 0.05)


def engine(rng):
    """One second of a four-stroke hum at 50 Hz: harmonics, and a rumble at the firing rate."""
    n = RATE
    base = 50.0
    out = []
    for i in range(n):
        t = i / RATE
        firing = 0.6 + 0.4 * math.sin(2 * math.pi * base * 2 * t) ** 2
        tone = (math.sin(2 * math.pi * base * t) + 0.6 * math.sin(2 * math.pi * 2 * base * t + 0.3)
                + 0.35 * math.sin(2 * math.pi * 3 * base * t + 1.1) + 0.2 * math.sin(2 * math.pi * 4 * base * t + 2.0))
        out.append(tone * firing)
    grit = lowpass(noise(rng, n), 400)
    return normalise(seamless(mix((out, 1.0), (grit, 0.5)), LOOP_FADE), 0.6)


def tyres(rng):
    """A second of squeal: noise narrowed to about 1 to 2.5 kHz, its loudness wavering."""
    n = RATE
    band = lowpass(highpass(noise(rng, n), 1000), 2500)
    out = [x * (0.75 + 0.25 * math.sin(2 * math.pi * 6 * i / RATE)) for i, x in enumerate(band)]
    return normalise(seamless(out, LOOP_FADE), 0.5)


# Samples over which a loop's end fades into its start: two periods of the engine's 50 Hz note,
# so that the crossfade of the hum with itself stays in phase.
LOOP_FADE = 882


def seamless(samples, k):
    """Crossfades the last k samples into the first k, so that the clip loops without a click."""
    head, body, tail = samples[:k], samples[k:-k], samples[-k:]
    return body + [t * (1 - i / k) + h * (i / k) for i, (h, t) in enumerate(zip(head, tail))]


def bite(rng):
    n = int(0.18 * RATE)
    crunch = [x * e for x, e in zip(highpass(lowpass(noise(rng, n), 4000), 800), envelope(n, 0.002, 0.04))]
    body = thump(n, 220, 120, 0.03)
    return fade_out(normalise(mix((crunch, 1.0), (body, 0.5)), 0.7))


AMBIENCE_SECONDS = 6  # whole seconds: the ticks and tunes below fall on the same beat every loop


def swells(rng, n, per_second):
    """A slow loudness curve of random swells (passing cars), 0..1."""
    out = [0.0] * n
    count = max(1, int(per_second * n / RATE))
    for _ in range(count):
        centre, width = rng.uniform(0, n), rng.uniform(0.6, 1.6) * RATE
        for i in range(n):
            d = min(abs(i - centre), n - abs(i - centre))  # wraps round, so the loop is seamless
            if d < 2 * width:
                out[i] += math.exp(-(d / width) ** 2 * 2)
    m = max(out) or 1.0
    return [x / m for x in out]


def chirps(rng, n, count, low, high, length):
    """Short bird-like sweeps at random places."""
    out = [0.0] * n
    for _ in range(count):
        start, f0, f1 = int(rng.uniform(0, n - length * RATE)), rng.uniform(low, high), rng.uniform(low, high)
        m, phase = int(length * RATE), 0.0
        for i in range(m):
            t = i / m
            phase += 2 * math.pi * (f0 + (f1 - f0) * t) / RATE
            out[start + i] += math.sin(phase) * math.sin(math.pi * t) ** 2
    return out


def street(rng, night):
    n = AMBIENCE_SECONDS * RATE
    rumble = lowpass(lowpass(noise(rng, n), 180), 300)
    hiss = highpass(lowpass(noise(rng, n), 2500), 500)
    cars = swells(rng, n, 0.4 if night else 1.5)
    base = 0.25 if night else 0.45
    traffic = [r * (base + x) for r, x in zip(rumble, cars)]
    tyres = [h * x for h, x in zip(hiss, cars)]
    parts = [(normalise(traffic, 1.0), 1.0), (normalise(tyres, 1.0), 0.25)]
    if night:
        # Crickets: a 4.4 kHz tone pulsed three times, every 0.75 s.
        crick = [math.sin(2 * math.pi * 4400 * i / RATE) * (1 if (i % int(0.75 * RATE)) < 0.09 * RATE and
                                                              (i // int(0.03 * RATE)) % 2 == 0 else 0)
                 for i in range(n)]
        parts.append((lowpass(crick, 6000), 0.12))
    return normalise(seamless(mix(*parts), LOOP_FADE), 0.35 if night else 0.45)


def home(rng, night):
    n = AMBIENCE_SECONDS * RATE
    room = lowpass(noise(rng, n), 120)
    parts = [(normalise(room, 1.0), 0.3)]
    if night:
        tick = int(0.012 * RATE)
        clock = [0.0] * n
        for second in range(AMBIENCE_SECONDS * 2):  # tick, tock: twice a second
            start = second * RATE // 2
            for i in range(tick):
                clock[start + i] = math.sin(2 * math.pi * (2600 if second % 2 else 2200) * i / RATE) * (1 - i / tick)
        parts.append((clock, 0.35))
    else:
        parts.append((chirps(rng, n, 9, 2500, 4200, 0.12), 0.25))
    return normalise(seamless(mix(*parts), LOOP_FADE), 0.3)


def shop(rng):
    n = AMBIENCE_SECONDS * RATE
    hum = [math.sin(2 * math.pi * 100 * i / RATE) + 0.4 * math.sin(2 * math.pi * 200 * i / RATE) for i in range(n)]
    murmur = lowpass(highpass(noise(rng, n), 200), 900)
    # A till's beep now and then; no tune, for the menu's music plays in the shop too.
    beeps = [0.0] * n
    for start in (int(1.3 * RATE), int(4.1 * RATE)):
        for i in range(int(0.12 * RATE)):
            beeps[start + i] = math.sin(2 * math.pi * 1850 * i / RATE) * (1 - i / (0.12 * RATE))
    return normalise(seamless(mix((hum, 0.08), (normalise(murmur, 1.0), 0.3), (beeps, 0.15)), LOOP_FADE), 0.35)


def camp(rng):
    n = AMBIENCE_SECONDS * RATE
    wind = lowpass(highpass(noise(rng, n), 150), 700)
    gusts = swells(rng, n, 0.6)
    air = [w * (0.35 + g) for w, g in zip(wind, gusts)]
    return normalise(seamless(mix((normalise(air, 1.0), 1.0), (chirps(rng, n, 6, 1800, 3600, 0.18), 0.3)), LOOP_FADE), 0.4)


def sleep(rng):
    """Slow breathing (a swell every 3 s) over a clock's tick: someone asleep at night."""
    n = AMBIENCE_SECONDS * RATE
    air = lowpass(lowpass(noise(rng, n), 500), 700)
    breath = [a * math.sin(math.pi * ((i / RATE) % 3) / 3) ** 4 for i, a in enumerate(air)]
    tick = int(0.01 * RATE)
    clock = [0.0] * n
    for second in range(AMBIENCE_SECONDS):
        for i in range(tick):
            clock[second * RATE + i] = math.sin(2 * math.pi * 2400 * i / RATE) * (1 - i / tick)
    return normalise(seamless(mix((normalise(breath, 1.0), 1.0), (clock, 0.2)), LOOP_FADE), 0.35)


def club(rng):
    """A dance beat at 120 a minute: a kick on every beat, an open hat between, a bass line."""
    n = AMBIENCE_SECONDS * RATE
    beat = RATE // 2
    out = [0.0] * n
    kick = thump(int(0.2 * RATE), 120, 45, 0.08)
    hat = [x * e for x, e in zip(highpass(noise(rng, int(0.06 * RATE)), 6000), envelope(int(0.06 * RATE), 0.001, 0.02))]
    notes = [55.0, 55.0, 65.41, 49.0]
    for b in range(n // beat):
        for i, x in enumerate(kick):
            out[b * beat + i] += x
        for i, x in enumerate(hat):
            out[b * beat + beat // 2 + i] += 0.4 * x
        f = notes[(b // 2) % len(notes)]
        for i in range(beat // 2):
            out[b * beat + beat // 2 + i] += 0.35 * math.sin(2 * math.pi * f * i / RATE) * (1 - i / (beat / 2))
    return normalise(seamless(out, LOOP_FADE), 0.5)


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, x)) * 32767)) for x in samples))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "sounds")
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(20261223)
    sounds = {}
    for i in range(3):
        sounds[f"footstep_{i + 1}"] = footstep(rng, 0.16 + 0.02 * i, 70 + 8 * i, 900 + 150 * i, 0.8)
    for i in range(3):
        sounds[f"run_step_{i + 1}"] = footstep(rng, 0.11 + 0.01 * i, 95 + 10 * i, 2000 + 300 * i, 1.1)
    sounds["jump"] = jump(rng)
    sounds["land"] = land(rng)
    sounds["slide"] = slide(rng)
    sounds["engine"] = engine(rng)
    sounds["tyres"] = tyres(rng)
    sounds["bite"] = bite(rng)
    # The ambience loops take their own seed, so that the sounds above stay as they were.
    rng = random.Random(20261224)
    sounds["street_day"] = street(rng, night=False)
    sounds["street_night"] = street(rng, night=True)
    sounds["home_day"] = home(rng, night=False)
    sounds["home_night"] = home(rng, night=True)
    sounds["shop_day"] = shop(rng)
    sounds["camp_day"] = camp(rng)
    # The cutscenes' loops, again with a seed of their own.
    rng = random.Random(20270105)
    sounds["sleep"] = sleep(rng)
    sounds["club"] = club(rng)
    for name, samples in sounds.items():
        write_wav(os.path.join(folder, name + ".wav"), samples)
        print(f"{name}.wav  {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
