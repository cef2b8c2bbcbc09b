// Synthesises the game's sound clips and writes them as WAV files (mono, 22050 Hz, 16-bit):
// footsteps, landing, punch, hit, the axe's throw and catch, collapses, explosions, gunfire, a bullet
// striking the character, pick-ups, the menu clicks, the engine hum and the music loop.
// The output is the same on every run (fixed seeds), so regenerated files only change when
// this program does.
//
//   axestorm_synth_sounds <output folder>
//
// Sections: tools of the trade · effects · clicks · loops · main.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "synth_wav.hpp"

namespace {

using synth::Loop;
using synth::Noise;
using synth::note_hz;
using synth::pi;
using synth::rate;
using synth::Samples;
using synth::strike;

// ---- tools of the trade -------------------------------------------------------------------------

std::size_t frames(double seconds) { return std::size_t(std::lround(seconds * rate)); }
double time_of(std::size_t i) { return double(i) / rate; }


// One-pole low-pass; `cutoff` in Hz.
struct LowPass {
    double a, y = 0;
    explicit LowPass(double cutoff) : a(1.0 - std::exp(-2.0 * pi * cutoff / rate)) {}
    double operator()(double x) { return y += a * (x - y); }
};

// Sine whose frequency glides exponentially from `from` to `to` Hz over `glide` seconds.
struct Glide {
    double from, to, glide, phase = 0;
    double operator()(double t) {
        const double f = from * std::pow(to / from, std::min(t / glide, 1.0));
        phase += 2 * pi * f / rate;
        return std::sin(phase);
    }
};

// State-variable band-pass whose centre (Hz) moves from sample to sample: the swishes. A larger
// `damping` widens the band.
struct SweptBand {
    double damping, low = 0, band = 0;
    double operator()(double x, double centre) {
        const double f = 2 * std::sin(pi * centre / rate);
        low += f * band;
        band += f * (x - low - damping * band);
        return band;
    }
};

// Scales to a peak of `peak` and fades the last few milliseconds so clips end on silence.
void finish(Samples& s, double peak, bool fade_out = true) {
    double top = 0;
    for (double v : s) top = std::max(top, std::abs(v));
    if (top > 0)
        for (double& v : s) v *= peak / top;
    if (!fade_out) return;
    const std::size_t fade = std::min(s.size(), frames(0.004));
    for (std::size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= double(i) / double(fade);
}


// ---- effects --------------------------------------------------------------------------------------

// A shoe on packed ground: a short scuff of gritty noise over a soft low thump. The scuff
// carries the sound on small speakers; the thump gives it weight on bigger ones.
Samples footstep(std::uint32_t seed, double thump_hz, double scuff_cutoff) {
    Samples s(frames(0.16));
    Noise noise(seed);
    LowPass dull(scuff_cutoff), duller(scuff_cutoff), rumble(150);
    Glide thump{thump_hz, thump_hz * 0.6, 0.05};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double n = noise.next();
        const double grit = duller(dull(n)) - rumble(n);  // a band of noise, without the lowest rumble
        // The heel strikes, then the sole rolls onto the toe with a second, quieter scuff.
        const double scuff = grit * (strike(t, 0.002, 0.025) + 0.45 * strike(t - 0.05, 0.004, 0.02));
        s[i] = 2.2 * scuff + 0.3 * thump(t) * strike(t, 0.002, 0.03);
    }
    finish(s, 0.7);
    return s;
}

// Both feet hitting the ground after a jump: a heavy thump, grit, and a small settle.
Samples landing() {
    Samples s(frames(0.42));
    Noise noise(91);
    LowPass grit(2800), body(500);
    Glide thump{110, 42, 0.12};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double n = noise.next();
        s[i] = 0.6 * thump(t) * strike(t, 0.003, 0.09) + 2.0 * body(n) * strike(t, 0.002, 0.06) +
               1.4 * grit(n) * strike(t, 0.004, 0.04) + 0.9 * grit.y * strike(t - 0.11, 0.005, 0.03);
    }
    finish(s, 0.85);
    return s;
}

// A fist: a quick rising whoosh, then a meaty smack.
Samples punch() {
    Samples s(frames(0.3));
    Noise noise(7);
    LowPass swish(900), smack(2500);
    Glide body{170, 60, 0.08};
    const double impact = 0.07;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double n = noise.next();
        const double whoosh = t < impact ? swish(n) * std::pow(t / impact, 2) : swish(n) * strike(t - impact, 0.0005, 0.012);
        const double hit = t < impact ? 0 : (smack(n) * 1.4 + body(t - impact)) * strike(t - impact, 0.001, 0.05);
        s[i] = 1.5 * whoosh + hit;
    }
    finish(s, 0.85);
    return s;
}

// A blow landing on something solid: a crack of noise over a few inharmonic ringing partials.
Samples hit() {
    Samples s(frames(0.38));
    Noise noise(23);
    LowPass crack(3500);
    const double partials[] = {196, 311, 467, 702};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        double ring = 0;
        for (int k = 0; k < 4; ++k) ring += std::sin(2 * pi * partials[k] * t) * strike(t, 0.001, 0.12 / (1 + k)) / (1 + k);
        s[i] = 1.3 * crack(noise.next()) * strike(t, 0.0005, 0.018) + 0.6 * ring;
    }
    finish(s, 0.85);
    return s;
}

// The thrown axe leaving the hand: a rising swish of filtered noise.
Samples throw_swish() {
    Samples s(frames(0.32));
    Noise noise(31);
    SweptBand swish{0.6};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        s[i] = swish(noise.next(), 350 * std::pow(6.0, t / 0.32)) * std::pow(std::sin(pi * t / 0.32), 2);
    }
    finish(s, 0.6);
    return s;
}

// The axe slapping back into the palm: a short wooden clack over a dull knock. Short, since the
// axe is put away a moment later.
Samples catch_clack() {
    Samples s(frames(0.16));
    Noise noise(37);
    LowPass dull(1800);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        s[i] = 1.2 * dull(noise.next()) * strike(t, 0.0008, 0.012) +
               0.7 * std::sin(2 * pi * 520 * t) * strike(t, 0.001, 0.03) + 0.5 * std::sin(2 * pi * 180 * t) * strike(t, 0.002, 0.04);
    }
    finish(s, 0.7);
    return s;
}

// A building coming down: a deep rumble that swells and dies away, with bricks clattering on top.
Samples collapse() {
    Samples s(frames(1.8));
    Noise noise(43), bricks(47);
    LowPass rumble(160), rumble2(160), clatter(2400);
    Glide groan{70, 38, 1.2};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double body = rumble2(rumble(noise.next())) * 9 * strike(t, 0.25, 0.6);
        double crack = 0;
        for (int k = 0; k < 9; ++k) crack += strike(t - 0.1 - 0.13 * k - 0.02 * (k % 3), 0.001, 0.03) * (1 - 0.08 * k);
        s[i] = body + 0.5 * groan(t) * strike(t, 0.2, 0.5) + clatter(bricks.next()) * crack;
    }
    finish(s, 0.8);
    return s;
}

// A tank or a jet going up: a sharp crack, a deep boom falling in pitch, and a long rumbling tail.
Samples explosion() {
    Samples s(frames(1.6));
    Noise noise(53);
    LowPass crack(4000), boom(300), boom2(300), tail(120);
    Glide thump{90, 30, 0.4};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double n = noise.next();
        s[i] = 0.8 * crack(n) * strike(t, 0.0005, 0.025) + 5 * boom2(boom(n)) * strike(t, 0.003, 0.25) +
               0.9 * thump(t) * strike(t, 0.002, 0.2) + 6 * tail(n) * strike(t, 0.05, 0.5);
    }
    finish(s, 0.85);
    return s;
}

// A gun on a stand firing: a snappy report with a short low body.
Samples gunshot() {
    Samples s(frames(0.35));
    Noise noise(59);
    LowPass bright(5000), body(700);
    Glide pop{200, 80, 0.05};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double n = noise.next();
        s[i] = bright(n) * strike(t, 0.0004, 0.012) + 1.6 * body(n) * strike(t, 0.001, 0.06) + 0.6 * pop(t) * strike(t, 0.001, 0.04);
    }
    finish(s, 0.8);
    return s;
}

// A bullet striking the character: a thick, padded thud with a grunt-like low tone.
Samples bullet_hit() {
    Samples s(frames(0.25));
    Noise noise(61);
    LowPass thud(900);
    Glide body{140, 70, 0.1};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        s[i] = 1.8 * thud(noise.next()) * strike(t, 0.001, 0.03) + 0.8 * body(t) * strike(t, 0.003, 0.07);
    }
    finish(s, 0.8);
    return s;
}

// ---- clicks ---------------------------------------------------------------------------------------

// A soft sine blip with a hint of its octave, the basis of the menu sounds.
void add_blip(Samples& s, double start, double hz, double decay, double level = 1) {
    for (std::size_t i = frames(start); i < s.size(); ++i) {
        const double t = time_of(i) - start;
        s[i] += level * (std::sin(2 * pi * hz * t) + 0.25 * std::sin(4 * pi * hz * t)) * strike(t, 0.002, decay);
    }
}

Samples blips(double length, std::initializer_list<std::pair<double, double>> notes, double decay, double peak = 0.6) {
    Samples s(frames(length));
    for (auto [start, hz] : notes) add_blip(s, start, hz, decay);
    finish(s, peak);
    return s;
}

// A tiny mechanical tick.
Samples tick() {
    Samples s(frames(0.04));
    Noise noise(5);
    LowPass low(6000);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double n = noise.next();
        s[i] = (n - low(n)) * strike(t, 0.0003, 0.004) + 0.5 * std::sin(2 * pi * 2400 * t) * strike(t, 0.0005, 0.006);
    }
    finish(s, 0.5);
    return s;
}

// Refused: two low, buzzy pulses.
Samples locked() {
    Samples s(frames(0.26));
    LowPass soften(1800);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        const double square = std::sin(2 * pi * 165 * t) > 0 ? 1.0 : -1.0;
        const double gate = strike(t, 0.004, 0.03) + strike(t - 0.12, 0.004, 0.04);
        s[i] = soften(square) * gate;
    }
    finish(s, 0.45);
    return s;
}

// A quick swish for sliding panels.
Samples slide() {
    Samples s(frames(0.18));
    Noise noise(17);
    SweptBand swish{0.5};  // centre sweeping upwards
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        s[i] = swish(noise.next(), 500 * std::pow(8.0, t / 0.18)) * std::sin(pi * t / 0.18);
    }
    finish(s, 0.5);
    return s;
}

// ---- loops ----------------------------------------------------------------------------------------

// One second of a diesel idle: a 50 Hz firing note rich in harmonics, pulsing, with a rumble.
// Every component repeats a whole number of times per second, so the clip loops seamlessly.
Samples engine_loop() {
    Samples s(frames(1.0));
    Noise noise(3);
    double rumble_phase[24];
    for (double& p : rumble_phase) p = (noise.next() + 1) * pi;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = time_of(i);
        double hum = 0;
        // The exhaust resonates around the seventh harmonic, which keeps the hum audible on
        // small speakers that reproduce nothing at 50 Hz.
        for (int h = 1; h <= 16; ++h)
            hum += std::sin(2 * pi * 50 * h * t + h * 0.7) * (1 + 1.5 * std::exp(-std::pow((h - 7) / 3.0, 2))) /
                   std::pow(h, 0.6);
        const double pulse = 0.75 + 0.25 * std::sin(2 * pi * 25 * t);
        double rumble = 0;
        for (int k = 0; k < 24; ++k) rumble += std::sin(2 * pi * (150 + 23 * k) * t + rumble_phase[k]);
        s[i] = hum * pulse + 0.08 * rumble;
    }
    finish(s, 0.7, false);
    return s;
}

// Four seconds at 120 beats a minute: A minor, F, C, G; a plucked melody over a round bass,
// a soft kick on the beats and hats between them. Tails that run past the end wrap to the start.
Samples music_loop() {
    Loop loop(120, 8);
    const double beat = loop.beat;
    const int roots[] = {45, 41, 48, 43};  // A2 F2 C3 G2
    const int melody[16] = {69, 72, 76, 72, 69, 72, 77, 76, 72, 76, 79, 76, 74, 71, 67, 71};
    for (int bar = 0; bar < 4; ++bar) {
        const double bass = note_hz(roots[bar]);
        loop.add(bar * 2, 2 * beat, [=](double t) {
            return 0.5 * (std::sin(2 * pi * bass * t) + 0.3 * std::sin(4 * pi * bass * t)) * strike(t, 0.01, 0.45);
        });
    }
    for (int n = 0; n < 16; ++n) {
        const double hz = note_hz(melody[n]);
        loop.add(n / 2.0, 0.6, [=](double t) {
            return 0.3 * (std::sin(2 * pi * hz * t) + 0.2 * std::sin(6 * pi * hz * t) + 0.1 * std::sin(4 * pi * hz * t)) *
                   strike(t, 0.006, 0.16);
        });
    }
    Noise noise(11);
    for (int b = 0; b < 8; ++b) {
        loop.add(b, 0.2, [glide = Glide{120, 45, 0.06}](double t) mutable { return 0.6 * glide(t) * strike(t, 0.002, 0.05); });
        loop.add(b + 0.5, 0.05, [&noise, hp = LowPass(5000)](double t) mutable {
            const double n = noise.next();
            return 0.12 * (n - hp(n)) * strike(t, 0.001, 0.012);
        });
    }
    finish(loop.s, 0.7, false);
    return loop.s;
}

}  // namespace

// ---- main -----------------------------------------------------------------------------------------

int main(int argc, char** argv) {
    return synth::write_clips(argc, argv, {
        {"footstep1.wav", [] { return footstep(101, 95, 2200); }},
        {"footstep2.wav", [] { return footstep(202, 85, 1800); }},
        {"footstep3.wav", [] { return footstep(303, 105, 2600); }},
        {"land.wav", landing},
        {"punch.wav", punch},
        {"hit.wav", hit},
        {"throw.wav", throw_swish},
        {"catch.wav", catch_clack},
        {"collapse.wav", collapse},
        {"explosion.wav", explosion},
        {"gunshot.wav", gunshot},
        {"bullet_hit.wav", bullet_hit},
        // Picking something up: a bright rising pair of notes.
        {"pickup.wav", [] { return blips(0.3, {{0, 783.99}, {0.06, 1174.66}}, 0.06, 0.6); }},
        {"click1.wav", [] { return blips(0.09, {{0, 1320}}, 0.018); }},
        {"click2.wav", [] { return blips(0.09, {{0, 990}}, 0.02); }},
        {"click3.wav", tick},
        {"back.wav", [] { return blips(0.2, {{0, 880}, {0.07, 660}}, 0.035); }},
        {"locked.wav", locked},
        {"play.wav", [] { return blips(0.4, {{0, 523.25}, {0.07, 659.25}, {0.14, 783.99}}, 0.07); }},
        {"buy.wav", [] { return blips(0.45, {{0, 987.77}, {0.08, 1318.5}}, 0.1); }},
        {"slide.wav", slide},
        {"engine_loop.wav", engine_loop},
        {"music_loop.wav", music_loop},
    });
}
