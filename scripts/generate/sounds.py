#!/usr/bin/env python3
"""Synthesises the game's sounds into content/resources/sounds/ as 16-bit mono WAV files.

A sound is a list of samples. Each recipe seeds its own noise, so a run always writes the same bytes.
Usage: scripts/generate/sounds.py [NAME...]
"""

import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
FOLDER = Path(__file__).resolve().parents[2] / "content" / "resources" / "sounds"
RECIPES = {}
# Sounds that ship in a content bundle of their own, by name.
BUNDLED = {}


def sound(peak, bundle=None):
    """Registers a recipe under its function's name; the result is normalised to `peak`. A bundle's sound is written
    into that bundle's folder instead."""

    def register(recipe):
        RECIPES[recipe.__name__] = (recipe, peak)
        if bundle:
            BUNDLED[recipe.__name__] = FOLDER.parents[1] / "bundles" / bundle
        return recipe

    return register


# Sources


def count(seconds):
    return int(seconds * RATE)


def noise(seconds):
    return [random.uniform(-1, 1) for _ in range(count(seconds))]


def tone(hertz, seconds, end_hertz=None, harmonics=(1,)):
    """A sum of harmonics, optionally gliding to another pitch."""
    length = count(seconds)
    glide = ((end_hertz or hertz) / hertz) ** (1 / length)
    samples, phase = [], 0.0
    for _ in range(length):
        samples.append(sum(level * math.sin(phase * (n + 1)) for n, level in enumerate(harmonics)))
        phase += 2 * math.pi * hertz / RATE
        hertz *= glide
    return samples


def pitch(midi_note):
    return 440 * 2 ** ((midi_note - 69) / 12)


# Shaping


def low_pass(samples, hertz):
    weight = 1 - math.exp(-2 * math.pi * hertz / RATE)
    for _ in range(2):
        level, filtered = 0.0, []
        for sample in samples:
            level += weight * (sample - level)
            filtered.append(level)
        samples = filtered
    return samples


def high_pass(samples, hertz):
    return [sample - low for sample, low in zip(samples, low_pass(samples, hertz))]


def band(samples, low, high):
    return low_pass(high_pass(samples, low), high)


def decay(samples, half_life, attack=0.001):
    return [s * min(1, i / RATE / attack) * 0.5 ** (i / RATE / half_life) for i, s in enumerate(samples)]


def swell(samples):
    return [s * math.sin(math.pi * i / len(samples)) ** 2 for i, s in enumerate(samples)]


def saturate(samples, drive):
    return [math.tanh(sample * drive) for sample in normalised(samples, 1)]


def normalised(samples, peak):
    scale = peak / max(map(abs, samples))
    return [sample * scale for sample in samples]


def mix(*layers):
    """Adds layers given as (start in seconds, peak level, samples), ramping each out so that none clicks."""
    mixed = [0.0] * max(count(start) + len(samples) for start, _, samples in layers)
    for start, level, samples in layers:
        offset = count(start)
        for i, sample in enumerate(normalised(samples, level)):
            mixed[offset + i] += sample * min(1, (len(samples) - i) / 200)
    return mixed


def echoes(samples, *taps):
    """Adds dull reflections given as (delay, level)."""
    dull = low_pass(samples, 1400)
    return mix((0, 1, samples), *((delay, level, dull) for delay, level in taps))


def wrapped(samples, seconds):
    """Folds whatever rings past `seconds` back onto the start, which makes a seamless loop."""
    loop = [0.0] * count(seconds)
    for i, sample in enumerate(samples):
        loop[i % len(loop)] += sample
    return loop


# Instruments


def bell(note, seconds=0.5):
    return decay(tone(pitch(note), seconds, harmonics=(1, 0.35, 0.12)), seconds / 7)


def brass(note, seconds):
    return decay(tone(pitch(note), seconds, harmonics=(1, 0.6, 0.45, 0.3, 0.18, 0.1)), seconds / 5, attack=0.025)


def thump(hertz, seconds):
    return decay(tone(hertz, seconds, hertz * 0.4), seconds / 7, attack=0.003)


def clack(hertz):
    return mix((0, 1, decay(band(noise(0.08), hertz, hertz * 4), 0.007)), (0, 0.4, decay(tone(hertz, 0.08), 0.01)))


def gunshot(body_hertz, seconds, crack):
    blast = mix(
        (0, crack, decay(high_pass(noise(0.1), 1500), 0.009)),
        (0, 1, decay(low_pass(noise(seconds), body_hertz * 14), seconds / 22)),
        (0, 0.9, thump(body_hertz, seconds / 3)),
        (0.02, 0.16, decay(low_pass(noise(seconds), 450), seconds / 6, attack=0.04)),
    )
    return echoes(saturate(blast, 2.2), (seconds * 0.17, 0.16), (seconds * 0.33, 0.07))


# Interface


@sound(0.45)
def click():
    return mix((0, 1, decay(tone(1300, 0.06, 800), 0.008)), (0, 0.4, clack(2200)))


@sound(0.45)
def back():
    return mix((0, 1, decay(tone(700, 0.09, 420), 0.014)), (0, 0.3, clack(1400)))


@sound(0.4)
def denied():
    return mix((0, 1, brass(50, 0.12)), (0.13, 1, brass(46, 0.22)))


@sound(0.3)
def whoosh():
    return swell(band(noise(0.28), 500, 2200))


@sound(0.3)
def tick():
    return decay(tone(1900, 0.04), 0.006)


@sound(0.4)
def start_light():
    """A start light turning red: a short square-ish beep."""
    return decay(tone(880, 0.22, harmonics=(1, 0, 0.3)), 0.12, 0.003)


@sound(0.45)
def start_light_go():
    """The lights turning green: the same beep an octave up, held longer."""
    return decay(tone(1760, 0.5, harmonics=(1, 0, 0.3)), 0.3, 0.003)


@sound(0.5)
def coins():
    return mix(*((i * 0.055, 1 - i * 0.1, bell(random.choice((95, 98, 100, 103)), 0.25)) for i in range(7)))


@sound(0.55)
def purchase():
    return mix((0, 0.7, clack(900)), (0.05, 0.8, bell(88, 0.3)), (0.14, 1, bell(93, 0.6)))


@sound(0.6)
def upgrade():
    return mix(*((i * 0.06, 0.7, clack(700 + i * 150)) for i in range(4)), (0.27, 1, bell(86, 0.6)))


@sound(0.65)
def level_up():
    run = [(i * 0.09, 0.7, bell(note, 0.6)) for i, note in enumerate((67, 72, 76, 79, 84))]
    return mix(*run, *((0.45, 0.5, brass(note, 1.2)) for note in (60, 64, 67, 72)))


@sound(0.7)
def win():
    call = [(0, 0.7, brass(57, 0.25)), (0.16, 0.7, brass(62, 0.25)), (0.32, 0.7, brass(66, 0.25))]
    return mix(*call, (0.5, 0.9, thump(110, 0.6)), *((0.5, 0.5, brass(note, 1.7)) for note in (50, 62, 66, 69)))


@sound(0.65)
def fail():
    fall = [(0, 0.7, brass(53, 0.6)), (0.38, 0.7, brass(52, 0.6))]
    return mix(*fall, (0.8, 0.9, thump(80, 0.9)), *((0.8, 0.5, brass(note, 1.6)) for note in (38, 45, 50, 53)))


# Weapons


@sound(0.95)
def shot_rifle():
    return gunshot(105, 1.5, crack=1)


@sound(0.8)
def shot_pistol():
    return gunshot(190, 0.6, crack=0.8)


@sound(0.95)
def shot_shotgun():
    return gunshot(75, 1.1, crack=0.45)


@sound(0.5)
def shot_silenced():
    return mix((0, 1, decay(band(noise(0.25), 500, 2500), 0.022)), (0, 0.6, thump(170, 0.15)), (0.03, 0.4, clack(1500)))


@sound(0.5)
def bolt():
    slide = swell(band(noise(0.13), 1500, 4500))
    return mix((0, 0.7, clack(1200)), (0.05, 0.25, slide), (0.18, 0.8, clack(800)), (0.26, 0.25, slide), (0.4, 1, clack(1000)))


# A whole reload: the spent clip out, the fresh one in and the bolt closed.
@sound(0.55)
def reload():
    return mix((0, 0.7, clack(1500)), (0.1, 0.2, swell(band(noise(0.2), 700, 2500))), (0.55, 1, clack(600)), (0.8, 0.9, bolt()))


# The fresh clip going in, for a rifle whose reload animation calls it from its events.
@sound(0.55)
def reload_in():
    return mix((0, 0.3, swell(band(noise(0.15), 700, 2500))), (0.15, 1, clack(600)))


@sound(0.4)
def dry_fire():
    return clack(1700)


@sound(0.25)
def zoom():
    return mix((0, 0.5, swell(band(noise(0.18), 900, 2600))), *((i * 0.04, 0.6, clack(2400)) for i in range(4)))


@sound(0.5)
def bullet_flight():
    return mix((0, 1, swell(band(noise(1.4), 300, 1300))), (0, 0.3, swell(tone(620, 1.4, 240))))


# Impacts


@sound(0.7)
def impact_body():
    return mix((0, 1, thump(130, 0.25)), (0, 0.7, decay(low_pass(noise(0.2), 1100), 0.022)))


@sound(0.6)
def impact_concrete():
    grit = decay(high_pass(noise(0.35), 2500), 0.06)
    return mix((0, 1, decay(band(noise(0.2), 400, 3500), 0.016)), (0.03, 0.15, grit))


@sound(0.6)
def impact_metal():
    rings = [(0, 0.5, decay(tone(hertz, 0.55), 130 / hertz)) for hertz in (1170, 1930, 2710, 3890)]
    return mix((0, 1, clack(1500)), *rings)


@sound(0.6)
def impact_glass():
    shards = [(random.uniform(0, 0.4), 0.3, decay(tone(random.uniform(2800, 8000), 0.2), 0.025)) for _ in range(26)]
    return mix((0, 1, decay(high_pass(noise(0.4), 2500), 0.045)), *shards)


@sound(0.75)
def headshot():
    return mix((0, 1, impact_body()), (0, 0.6, clack(1100)), (0.03, 0.4, bell(91, 0.5)))


@sound(0.95)
def explosion():
    fire = decay(low_pass(noise(1), 2200), 0.1)
    rumble = decay(low_pass(noise(2.6), 190), 0.42, attack=0.02)
    return saturate(mix((0, 0.8, fire), (0, 1, rumble), (0, 1, thump(70, 1.2))), 2.5)


# The marksman and the world; heartbeat, city_ambience, crane_motor and menu_music loop.


@sound(0.8)
def heartbeat():
    return wrapped(mix((0, 1, thump(85, 0.3)), (0.27, 0.7, thump(100, 0.25))), 0.9)


@sound(0.3)
def breath_in():
    return swell(band(noise(0.7), 800, 2000))


@sound(0.3)
def breath_out():
    return decay(band(noise(1.1), 350, 1200), 0.2, attack=0.15)


@sound(0.5)
def crowd_shout():
    def voice():
        hertz = random.uniform(220, 620)
        cry = tone(hertz, random.uniform(0.5, 1.1), hertz * random.uniform(0.7, 1.2), harmonics=(1, 0.9, 0.7, 0.4, 0.2))
        return swell(band(cry, 500, 1400))

    voices = [(random.uniform(0, 1.1), random.uniform(0.3, 1), voice()) for _ in range(18)]
    return mix((0, 1.5, swell(band(noise(2.2), 400, 1500))), *voices)


@sound(0.35)
def city_ambience():
    # Overlapping swells of equal length add up to a steady bed.
    bed = [(start, 0.7, swell(low_pass(noise(6), 260))) for start in range(0, 12, 2)]
    cars = [(start, 0.3, swell(band(noise(3.5), 300, 1000))) for start in (1, 5.5, 9.5)]
    horns = [(start, 0.035, swell(tone(hertz, 0.4, harmonics=(1, 0.7, 0.4)))) for start, hertz in ((3.2, 410), (3.7, 410), (8.6, 345))]
    return wrapped(mix(*bed, *cars, *horns), 12)


@sound(0.4)
def crane_motor():
    # Whole cycles of every tone in its two seconds, and the noise folded onto them, so that it loops seamlessly.
    hum = tone(55, 2, harmonics=(1, 0.6, 0.45, 0.2))
    whine = tone(440, 2, harmonics=(1, 0.3))
    grind = wrapped(band(noise(3), 180, 700), 2)
    return [h + 0.08 * w + 0.5 * g for h, w, g in zip(hum, normalised(whine, 1), normalised(grind, 1))]


@sound(0.5)
def menu_music():
    beat = 0.625
    chords = ((50, 53, 57), (46, 50, 53), (43, 46, 50), (45, 49, 52))
    layers = []
    for index, chord in enumerate(chords):
        start = index * 8 * beat
        layers += [(start, 0.16, swell(tone(pitch(note), 11 * beat, harmonics=(1, 0.4, 0.2)))) for note in chord]
        bass = decay(tone(pitch(chord[0] - 12), 0.4, harmonics=(1, 0.5, 0.25)), 0.08, attack=0.006)
        for eighth in range(16):
            at = start + eighth * beat / 2
            layers.append((at, 0.4 if eighth % 2 == 0 else 0.22, bass))
            layers.append((at, 0.07 if eighth % 2 else 0.03, decay(high_pass(noise(0.06), 5000), 0.01)))
            if eighth % 8 in (0, 3):
                layers.append((at, 0.55, thump(110, 0.35)))
            if eighth in (0, 3, 6, 10, 12):
                note = bell(chord[(eighth + index) % 3] + 24, 1.2)
                layers += [(at, 0.14, note), (at + beat * 0.75, 0.05, note)]
    return wrapped(mix(*layers), len(chords) * 8 * beat)


# The performance-reward ceremony


@sound(0.45)
def ceremony_music():
    """A slow build under the cards: held chords that climb, a muted pulse and a few high bells."""
    beat = 0.75
    chords = ((45, 52, 57), (46, 53, 58), (48, 55, 60), (50, 57, 62))
    layers = []
    for index, chord in enumerate(chords):
        start = index * 4 * beat
        layers += [(start, 0.14, swell(tone(pitch(note), 5 * beat, harmonics=(1, 0.3, 0.1)))) for note in chord]
        pulse = decay(tone(pitch(chord[0] - 12), 0.3, harmonics=(1, 0.4)), 0.07, attack=0.008)
        for quarter in range(4):
            at = start + quarter * beat
            layers.append((at, 0.35 if quarter == 0 else 0.2, pulse))
            layers.append((at + beat / 2, 0.05, decay(high_pass(noise(0.05), 6000), 0.008)))
        layers.append((start + 2 * beat, 0.1, bell(chord[2] + 12, 1.4)))
    return wrapped(mix(*layers), len(chords) * 4 * beat)


@sound(0.35)
def ceremony_slide():
    return mix((0, 1, swell(band(noise(0.22), 350, 1600))), (0.14, 0.35, thump(160, 0.12)))


@sound(0.3)
def ceremony_count():
    return mix((0, 1, decay(tone(2600, 0.035), 0.004)), (0, 0.25, decay(tone(pitch(96), 0.08), 0.02)))


@sound(0.6)
def ceremony_impact():
    return mix((0, 1, thump(90, 0.45)), (0, 0.5, clack(600)), (0, 0.35, decay(low_pass(noise(0.3), 900), 0.05)))


@sound(0.6)
def ceremony_reward():
    rise = swell(band(noise(0.5), 600, 4000))
    return mix((0, 0.5, rise), *((0.35 + i * 0.05, 0.6, bell(note, 0.9)) for i, note in enumerate((72, 76, 79, 84))))


@sound(0.6)
def ceremony_entrance():
    return mix((0, 0.8, thump(120, 0.3)), (0.01, 0.6, brass(55, 0.35)), (0.01, 0.4, brass(62, 0.35)))


# The piggy bank: its idle calls, its filling and opening, and the fireworks of a full bank.


@sound(0.45)
def piggy_full_idle():
    return mix((0, 1, bell(79, 0.4)), (0.12, 0.8, bell(83, 0.4)), (0.24, 1, bell(86, 0.7)), (0.3, 0.5, coins()))


@sound(0.45)
def piggy_last_chance_idle():
    return mix((0, 1, brass(55, 0.35)), (0.3, 1, brass(51, 0.7)), (0.3, 0.4, thump(90, 0.5)))


@sound(0.7)
def piggy_opening():
    crack = decay(high_pass(noise(0.2), 1800), 0.02)
    return mix((0, 0.6, clack(700)), (0.3, 1, thump(120, 0.5)), (0.32, 0.9, crack), (0.38, 0.8, coins()))


@sound(0.5)
def piggy_filling_up():
    return mix(*((i * 0.07, 0.8 - i * 0.06, bell(88 + i, 0.25)) for i in range(6)), (0.3, 0.5, thump(160, 0.2)))


@sound(0.55)
def piggy_exploding_rewards():
    return mix((0, 1, thump(110, 0.3)), (0.02, 0.7, clack(900)), (0.05, 0.6, coins()))


@sound(0.4)
def piggy_jump():
    return mix((0, 1, decay(tone(300, 0.16, 520), 0.03)), (0.12, 0.6, thump(140, 0.18)))


@sound(0.4)
def piggy_jump_2():
    return mix((0, 1, decay(tone(340, 0.16, 600), 0.03)), (0.12, 0.6, thump(150, 0.18)))


@sound(0.4)
def piggy_jump_3():
    return mix((0, 1, decay(tone(260, 0.18, 470), 0.035)), (0.13, 0.6, thump(130, 0.2)))


@sound(0.5)
def firework():
    return swell(band(noise(0.5), 1200, 5000))


@sound(0.8)
def firework_explosion():
    crackle = decay(high_pass(noise(0.9), 2500), 0.12)
    return mix((0, 1, thump(75, 0.6)), (0.03, 0.6, crackle), (0.05, 0.4, decay(low_pass(noise(1.2), 600), 0.2)))


# The PvP arena: music for each phase of a match, its events, and the buttons of its screens.


def pvp_loop(beat, chords, drums, lead=None):
    """A loop of held chords over a bass pulse; `drums` picks the eighths that get a kick, `lead` the bells."""
    layers = []
    for index, chord in enumerate(chords):
        start = index * 8 * beat
        layers += [(start, 0.13, swell(tone(pitch(note), 9 * beat, harmonics=(1, 0.35, 0.15)))) for note in chord]
        bass = decay(tone(pitch(chord[0] - 12), 0.3, harmonics=(1, 0.6, 0.3)), 0.07, attack=0.005)
        for eighth in range(16):
            at = start + eighth * beat / 2
            layers.append((at, 0.32 if eighth % 2 == 0 else 0.18, bass))
            if eighth in drums:
                layers.append((at, 0.5, thump(95, 0.3)))
            if eighth % 4 == 2:
                layers.append((at, 0.06, decay(high_pass(noise(0.08), 4000), 0.02)))
            if lead and eighth in lead:
                layers.append((at, 0.1, bell(chord[eighth % 3] + 24, 0.9)))
    return wrapped(mix(*layers), len(chords) * 8 * beat)


@sound(0.4)
def pvp_briefing_music():
    return pvp_loop(0.75, ((45, 48, 52), (41, 45, 48), (43, 47, 50), (40, 44, 47)), drums=(0, 8), lead=(0, 6))


@sound(0.45)
def pvp_normal_music():
    return pvp_loop(0.5, ((45, 48, 52), (45, 48, 52), (41, 45, 48), (43, 47, 50)), drums=(0, 3, 6, 8, 11, 14))


@sound(0.35)
def pvp_respawn_music():
    bed = [(start, 0.6, swell(low_pass(noise(4), 320))) for start in range(0, 8, 2)]
    pulse = [(start, 0.5, thump(70, 0.5)) for start in range(0, 8)]
    return wrapped(mix(*bed, *pulse, (0, 0.25, swell(tone(pitch(45), 8, harmonics=(1, 0.3))))), 8)


@sound(0.5)
def pvp_countdown_music():
    return pvp_loop(0.36, ((45, 48, 52), (46, 49, 53)), drums=tuple(range(0, 16, 2)), lead=(0, 4, 8, 12))


@sound(0.5)
def pvp_end_music():
    rise = [(i * 0.5, 0.5, brass(note, 1.4)) for i, note in enumerate((57, 60, 64, 69))]
    return mix(*rise, (2.0, 0.7, thump(90, 0.8)), *((2.0, 0.35, swell(tone(pitch(n), 3, harmonics=(1, 0.3)))) for n in (45, 52, 57)))


@sound(0.6)
def pvp_respawn_in():
    return mix((0, 1, thump(80, 0.6)), (0.05, 0.5, swell(tone(pitch(57), 0.7, pitch(45), harmonics=(1, 0.4)))))


@sound(0.55)
def pvp_respawn_out():
    return mix((0, 0.6, swell(band(noise(0.35), 800, 3500))), (0.2, 0.8, bell(81, 0.5)))


def sensor_ping(note, length):
    return mix((0, 1, bell(note, length)), (length * 0.5, 0.35, bell(note, length)))


@sound(0.45)
def pvp_sensor_close():
    return sensor_ping(93, 0.3)


@sound(0.4)
def pvp_sensor_near():
    return sensor_ping(88, 0.4)


@sound(0.35)
def pvp_sensor_far():
    return sensor_ping(83, 0.5)


@sound(0.3)
def pvp_sensor_very_far():
    return sensor_ping(76, 0.6)


@sound(0.4)
def pvp_label_change():
    return mix((0, 0.8, swell(band(noise(0.2), 1200, 5000))), (0.1, 0.6, clack(1800)))


@sound(0.35)
def pvp_player_enter():
    return mix((0, 1, swell(band(noise(0.16), 700, 2600))), (0.08, 0.4, clack(1500)))


@sound(0.7)
def pvp_hit_1():
    return mix((0, 1, thump(120, 0.25)), (0, 0.6, decay(band(noise(0.15), 300, 2000), 0.03)))


@sound(0.7)
def pvp_hit_2():
    return mix((0, 1, thump(95, 0.3)), (0.01, 0.6, decay(band(noise(0.18), 250, 1600), 0.035)))


@sound(0.5)
def pvp_kill_toast():
    return mix((0, 0.7, clack(1100)), (0.03, 1, bell(86, 0.35)))


@sound(0.4)
def pvp_last_second():
    return mix((0, 1, decay(tone(1500, 0.06), 0.01)), (0, 0.4, decay(tone(pitch(84), 0.12), 0.03)))


@sound(0.45)
def pvp_button_info():
    return mix((0, 1, decay(tone(1100, 0.07, 1500), 0.01)), (0, 0.4, clack(2000)))


@sound(0.9)
def shot_launcher():
    """A grenade leaving its tube: a hollow thump and a short hiss."""
    return mix((0, 1, thump(95, 0.35)), (0, 0.5, decay(band(noise(0.3), 500, 2500), 0.05)), (0.01, 0.4, clack(600)))


@sound(0.7)
def shot_crossbow():
    """The bow let go: a snap of the string and the twang after it."""
    return mix((0, 1, clack(1600)), (0.005, 0.7, decay(tone(140, 0.4, 95, (1, 0.5, 0.3)), 0.08)),
               (0, 0.3, decay(band(noise(0.15), 1500, 5000), 0.02)))


@sound(0.85)
def dragon_roar():
    """A dragon's roar in the arsenal: a growl that swells, rasps and dies away."""
    growl = saturate(mix((0, 1, tone(70, 2.2, 52, (1, 0.6, 0.45, 0.3, 0.2))), (0, 0.8, low_pass(noise(2.2), 700))), 3)
    rasp = band(noise(2.2), 900, 3200)
    return decay(swell(mix((0, 1, growl), (0.15, 0.35, rasp))), 0.9, attack=0.25)


@sound(0.5)
def pvp_button_respawn():
    return mix((0, 0.8, clack(1200)), (0.02, 1, bell(84, 0.3)))


@sound(0.45)
def pvp_button_view_rewards():
    return mix((0, 0.7, clack(1400)), (0.03, 1, bell(88, 0.35)), (0.1, 0.6, bell(91, 0.35)))


@sound(0.45)
def pvp_button_exit():
    return mix((0, 0.7, clack(1000)), (0.03, 1, bell(81, 0.35)), (0.1, 0.6, bell(76, 0.4)))


@sound(0.35)
def pvp_scoreboard_press():
    return decay(tone(900, 0.06, 1200), 0.01)


@sound(0.35)
def pvp_scoreboard_release():
    return decay(tone(1200, 0.06, 900), 0.01)


@sound(0.55)
def pvp_card_first():
    return mix((0, 0.7, swell(band(noise(0.2), 500, 3000))), (0.12, 1, thump(130, 0.3)), (0.12, 0.6, bell(79, 0.5)))


@sound(0.5)
def pvp_card():
    return mix((0, 0.6, swell(band(noise(0.16), 600, 3200))), (0.1, 0.9, thump(140, 0.25)), (0.1, 0.5, bell(83, 0.4)))


@sound(0.6)
def pvp_card_last():
    return mix((0, 0.6, swell(band(noise(0.2), 600, 3500))), (0.12, 1, thump(110, 0.4)),
               *((0.12 + i * 0.06, 0.6, bell(note, 0.7)) for i, note in enumerate((79, 83, 86, 91))))


@sound(0.4)
def pvp_info_general():
    return mix((0, 1, bell(84, 0.4)), (0.08, 0.6, bell(88, 0.4)))


@sound(0.4)
def pvp_info_detailed():
    return mix(*((i * 0.05, 0.7, bell(note, 0.3)) for i, note in enumerate((88, 91, 95))))


@sound(0.5, bundle="ModsBundle")
def mod_box_shake():
    return mix(*[(at, 0.7 - at, clack(300 + 60 * index)) for index, at in enumerate((0.0, 0.09, 0.17, 0.26, 0.34))])


@sound(0.55, bundle="ModsBundle")
def mod_box_open():
    return mix((0, 0.8, thump(140, 0.35)), (0.02, 0.5, clack(900)), (0.05, 0.3, swell(band(noise(0.25), 700, 3000))))


@sound(0.5, bundle="ModsBundle")
def mod_delivered():
    return mix(*[(index * 0.08, 0.5, bell(note, 0.7)) for index, note in enumerate((76, 79, 83, 88))])


@sound(0.35, bundle="ModsBundle")
def mod_fly():
    return swell(band(noise(0.4), 900, 3500))


def write(name):
    recipe, peak = RECIPES[name]
    random.seed(name)
    samples = normalised(recipe(), peak)
    with wave.open(str(BUNDLED.get(name, FOLDER) / f"{name}.wav"), "wb") as file:
        file.setparams((1, 2, RATE, 0, "NONE", ""))
        file.writeframes(struct.pack(f"<{len(samples)}h", *(round(sample * 32767) for sample in samples)))


if __name__ == "__main__":
    FOLDER.mkdir(parents=True, exist_ok=True)
    for sound_name in sys.argv[1:] or RECIPES:
        write(sound_name)
