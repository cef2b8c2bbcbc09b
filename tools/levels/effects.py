"""Particle effects for the level's moments: each one a few ParticleEmitter components that play
once when the object carrying them is spawned or shown. Colours fade to clear as the particles
die, so nothing blinks out."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from scene_data import comp  # noqa: E402


def emitter(**fields):
    return comp("ParticleEmitter", **fields)


def explosion():
    """A tank or jet going up: a fireball, a column of smoke and dark parts thrown out. Fire and
    smoke are a few dense puffs rather than many faint ones: every layer of a large puff is paid
    for pixel by pixel, and two thirds of the layers, each more opaque, read as the same cloud."""
    return [
        emitter(burst_count=30, max_particles=40, lifetime_min=0.35, lifetime_max=0.8, speed_min=2, speed_max=7,
                direction=[0, 1, 0], spread=110, emit_radius=0.8, drag=3, gravity=-2, start_size=1.8, end_size=3.2,
                start_color="#ff9a30d8", end_color="#a0200000", blend="Additive"),
        emitter(burst_count=20, rate=16, duration=1.0, max_particles=46, lifetime_min=1.2, lifetime_max=1.9,
                speed_min=1, speed_max=3, direction=[0, 1, 0], spread=50, emit_radius=1.0, drag=1.2, gravity=-1.5,
                start_size=2.0, end_size=5.0, start_color="#3a3632ff", end_color="#8a857f00", blend="Alpha"),
        emitter(burst_count=28, max_particles=28, lifetime_min=0.9, lifetime_max=1.5, speed_min=6, speed_max=12,
                direction=[0, 1, 0], spread=75, emit_radius=0.5, gravity=14, drag=0.3, start_size=0.45,
                end_size=0.3, start_color="#2b2b26ff", end_color="#1a1a1880", blend="Alpha"),
        comp("CameraShakeSource", strength=1, reach=30),
    ]


def collapse():
    """A building coming down: dust rolling out at its foot and bricks tumbling from it. The dust,
    like the explosion's smoke, is fewer and denser puffs."""
    return [
        emitter(burst_count=27, rate=20, duration=1.4, max_particles=74, lifetime_min=1.2, lifetime_max=2.0,
                speed_min=1.5, speed_max=4, direction=[0, 1, 0], spread=80, emit_radius=1.6, drag=1.6,
                gravity=-0.6, start_size=2.0, end_size=4.5, start_color="#c9b38fee", end_color="#d8ccb800",
                blend="Alpha"),
        emitter(burst_count=24, rate=24, duration=1.2, max_particles=60, lifetime_min=0.9, lifetime_max=1.4,
                speed_min=3, speed_max=7, direction=[0, 1, 0], spread=70, emit_radius=1.2, gravity=12, drag=0.2,
                start_size=0.6, end_size=0.5, start_color="#a0462dff", end_color="#7a3a2880", blend="Alpha"),
        comp("CameraShakeSource", strength=0.5, reach=20),
    ]


def sparks(count=16, color="#ffe27aff"):
    """A hit on something hard: a quick spray of bright sparks."""
    return [emitter(burst_count=count, max_particles=count, lifetime_min=0.15, lifetime_max=0.35,
                    speed_min=3, speed_max=8, spread=180, gravity=9, drag=2, start_size=0.25, end_size=0.05,
                    start_color=color, end_color="#ff600000", blend="Additive")]


def strike_sparks():
    """On a target or an enemy: the sparks (templates/AxeHit.json) where the player's punch or
    thrown axe (tag "Punch") lands on it."""
    return comp("EffectOnCollision", effect="templates/AxeHit.json", tag="Punch")


def muzzle_flash():
    """The flash at the barrel as a shot leaves it."""
    return [emitter(burst_count=8, max_particles=8, lifetime_min=0.06, lifetime_max=0.12, speed_min=0.5,
                    speed_max=2, spread=180, start_size=1.4, end_size=0.6, start_color="#fff3b0ff",
                    end_color="#ff8a2000", blend="Additive")]


def trail(color, size, lifetime, rate=50, cap=48):
    """A streak left behind something flying: sprites dropped where it was, fading as they go."""
    return [emitter(rate=rate, loop=True, max_particles=cap, lifetime_min=lifetime * 0.8, lifetime_max=lifetime,
                    speed_min=0, speed_max=0.2, spread=180, start_size=size, end_size=round(size * 0.2, 3),
                    start_color=color, end_color=color[:7] + "00", blend="Additive")]


def landing_dust():
    """Dust kicked up round the feet on landing, played by the landing clip's "land" cue."""
    return [emitter(cue="land", play_on_enable=False, burst_count=14, max_particles=14, lifetime_min=0.4, lifetime_max=0.7, speed_min=1,
                    speed_max=2.5, direction=[0, 1, 0], spread=85, emit_radius=0.3, drag=3, gravity=1,
                    start_size=0.5, end_size=1.2, start_color="#b7a98cb0", end_color="#c8bda400", blend="Alpha")]
