// Synthesises the game's music and writes it as looping WAV files (mono, 22050 Hz, 16-bit): one
// theme for the menu, one for the levels where things are knocked down, one for the levels where
// something is carried or a place is reached. The output is the same on every run.
//
//   axestorm_synth_music <output folder>
//
// Each theme is a few bars of a chord loop with a bass, a pad, a melody and light drums. Notes
// whose tails run past the end wrap round to the start, so the last sample leads straight into
// the first and the loop has no click. The themes are mellow on purpose (soft attacks, upper
// partials rolled off): they play for minutes under the effects and must never tire the ear.
//
// Sections: voices · themes · main.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "synth_wav.hpp"

namespace {

using synth::Loop;
using synth::Noise;
using synth::note_hz;
using synth::pi;
using synth::rate;
using synth::Samples;
using synth::strike;

// ---- voices ---------------------------------------------------------------------------------------

// A few harmonics falling off quickly: a warm, rounded tone.
double warm(double hz, double t, double brightness) {
    double v = 0, norm = 0;
    for (int h = 1; h <= 5; ++h) {
        const double a = std::pow(brightness, h - 1) / h;
        v += a * std::sin(2 * pi * hz * h * t);
        norm += a;
    }
    return v / norm;
}

void bass(Loop& loop, double at, double beats, int midi, double level) {
    const double hz = note_hz(midi), len = beats * loop.beat;
    loop.add(at, len + 0.08, [=](double t) {
        const double release = t < len ? 1.0 : std::max(0.0, 1 - (t - len) / 0.08);
        return level * warm(hz, t, 0.35) * strike(t, 0.01, 0.6) * release;
    });
}

// A slow pad: three chord tones, slightly detuned pairs, swelling in and out over the bar.
void pad(Loop& loop, double at, double beats, std::initializer_list<int> chord, double level) {
    const double len = beats * loop.beat;
    for (int midi : chord) {
        const double hz = note_hz(midi);
        loop.add(at, len, [=](double t) {
            const double swell = std::sin(pi * t / len);
            return level * swell * 0.5 * (warm(hz * 1.003, t, 0.25) + warm(hz * 0.997, t, 0.25));
        });
    }
}

// A plucked note (marimba or soft guitar): quick attack, ringing decay.
void pluck(Loop& loop, double at, int midi, double level, double decay = 0.25) {
    const double hz = note_hz(midi);
    loop.add(at, decay * 5, [=](double t) {
        return level * (std::sin(2 * pi * hz * t) + 0.25 * std::sin(4 * pi * hz * t) * std::exp(-t / 0.05)) *
               strike(t, 0.004, decay);
    });
}

// A held lead note with a little vibrato, softly tongued.
void lead(Loop& loop, double at, double beats, int midi, double level) {
    const double hz = note_hz(midi), len = beats * loop.beat;
    double phase = 0;
    loop.add(at, len, [=](double t) mutable {
        const double vibrato = 1 + 0.004 * std::sin(2 * pi * 5.5 * t) * std::min(1.0, t / 0.3);
        phase += 2 * pi * hz * vibrato / rate;
        const double envelope = std::min(1.0, t / 0.03) * std::min(1.0, (len - t) / 0.06) * (0.8 + 0.2 * std::exp(-t / 0.2));
        return level * envelope * (std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase));
    });
}

void kick(Loop& loop, double at, double level) {
    double phase = 0;
    loop.add(at, 0.3, [=](double t) mutable {
        phase += 2 * pi * (45 + 75 * std::exp(-t / 0.03)) / rate;
        return level * std::sin(phase) * strike(t, 0.002, 0.08);
    });
}

// Snare and hat: noise, the hat kept soft so the loop never hisses.
void noise_hit(Loop& loop, double at, double level, double decay, double tone_hz, std::uint32_t seed) {
    Noise noise(seed);
    double low = 0;
    loop.add(at, decay * 6, [=](double t) mutable {
        const double n = noise.next();
        low += 0.35 * (n - low);  // roll off the harshest top
        const double tone = tone_hz > 0 ? 0.5 * std::sin(2 * pi * tone_hz * t) * std::exp(-t / 0.04) : 0;
        return level * (low + tone) * strike(t, 0.001, decay);
    });
}

// ---- themes ---------------------------------------------------------------------------------------

struct Bar {
    int root;                  // bass note
    std::vector<int> chord;    // pad notes
};

// The menu: calm and inviting, 92 bpm in C major, pad and arpeggio with a light beat.
Samples menu_theme() {
    const std::vector<Bar> bars = {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {59, 62, 67}},
                                   {48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {59, 62, 67}}};
    Loop loop(92, 4 * int(bars.size()));
    const int melody[8][4] = {{76, 74, 72, 74}, {76, 76, 72, 0}, {77, 76, 74, 72}, {74, 0, 71, 74},
                              {76, 79, 77, 76}, {72, 74, 76, 0}, {77, 76, 74, 72}, {71, 72, 74, 0}};
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const double at = 4.0 * double(b);
        bass(loop, at, 1.8, bars[b].root, 0.5);
        bass(loop, at + 2, 1.8, bars[b].root + 7, 0.4);
        pad(loop, at, 4, {bars[b].chord[0], bars[b].chord[1], bars[b].chord[2]}, 0.12);
        for (int k = 0; k < 8; ++k) pluck(loop, at + 0.5 * k, bars[b].chord[std::size_t(k % 3)] + 12, 0.12, 0.18);
        for (int k = 0; k < 4; ++k)
            if (melody[b][k]) pluck(loop, at + k, melody[b][k], 0.3, 0.35);
        kick(loop, at, 0.35);
        kick(loop, at + 2, 0.3);
        for (int k = 0; k < 4; ++k) noise_hit(loop, at + k + 0.5, 0.05, 0.015, 0, 40 + std::uint32_t(b * 4 + k));
    }
    return loop.s;
}

// Knocking things down: driving, 116 bpm in D minor, eighth-note bass, backbeat and a bold lead.
Samples destroy_theme() {
    const std::vector<Bar> bars = {{38, {62, 65, 69}}, {34, {58, 62, 65}}, {36, {60, 64, 67}}, {33, {57, 61, 64}},
                                   {38, {62, 65, 69}}, {34, {58, 62, 65}}, {41, {60, 65, 69}}, {33, {57, 61, 64}}};
    Loop loop(116, 4 * int(bars.size()));
    // (beat in bar, beats held, note); 0 rests
    struct N {
        double at, beats;
        int midi;
    };
    const std::vector<std::vector<N>> melody = {
        {{0, 1.5, 74}, {1.5, 0.5, 72}, {2, 2, 69}},
        {{0, 1, 70}, {1, 1, 69}, {2, 1.5, 65}, {3.5, 0.5, 67}},
        {{0, 1.5, 72}, {1.5, 0.5, 71}, {2, 2, 67}},
        {{0, 1, 69}, {1, 1, 67}, {2, 2, 64}},
        {{0, 1.5, 74}, {1.5, 0.5, 76}, {2, 2, 77}},
        {{0, 1, 77}, {1, 1, 76}, {2, 2, 74}},
        {{0, 1.5, 72}, {1.5, 0.5, 74}, {2, 2, 77}},
        {{0, 2, 76}, {2, 1, 73}, {3, 1, 69}},
    };
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const double at = 4.0 * double(b);
        for (int k = 0; k < 8; ++k) bass(loop, at + 0.5 * k, 0.4, bars[b].root + (k % 4 == 3 ? 12 : 0), 0.42);
        pad(loop, at, 4, {bars[b].chord[0], bars[b].chord[1], bars[b].chord[2]}, 0.08);
        for (const N& n : melody[b]) lead(loop, at + n.at, n.beats * 0.95, n.midi, 0.16);
        kick(loop, at, 0.5);
        kick(loop, at + 1.5, 0.35);
        kick(loop, at + 2, 0.5);
        noise_hit(loop, at + 1, 0.3, 0.06, 190, 70 + std::uint32_t(b));
        noise_hit(loop, at + 3, 0.3, 0.06, 190, 90 + std::uint32_t(b));
        for (int k = 0; k < 8; ++k) noise_hit(loop, at + 0.5 * k, 0.04, 0.012, 0, 200 + std::uint32_t(b * 8 + k));
    }
    return loop.s;
}

// Carrying and running: light and bouncy, 104 bpm in F major, marimba over a walking bass.
Samples carry_theme() {
    const std::vector<Bar> bars = {{41, {57, 60, 65}}, {38, {57, 62, 65}}, {46, {58, 62, 65}}, {48, {60, 64, 67}},
                                   {41, {57, 60, 65}}, {38, {57, 62, 65}}, {46, {58, 62, 65}}, {48, {58, 64, 67}}};
    Loop loop(104, 4 * int(bars.size()));
    const int melody[8][8] = {{77, 0, 76, 77, 81, 0, 77, 0}, {74, 0, 72, 74, 77, 0, 0, 0},
                              {74, 0, 72, 70, 74, 0, 77, 0}, {76, 0, 74, 72, 67, 0, 0, 0},
                              {77, 0, 76, 77, 81, 0, 84, 0}, {81, 0, 79, 77, 74, 0, 0, 0},
                              {74, 76, 77, 74, 70, 0, 74, 0}, {72, 0, 76, 0, 79, 0, 0, 0}};
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const double at = 4.0 * double(b);
        const int walk[4] = {0, 7, 12, 7};
        for (int k = 0; k < 4; ++k) bass(loop, at + k, 0.8, bars[b].root + walk[k], 0.42);
        pad(loop, at, 4, {bars[b].chord[0], bars[b].chord[1], bars[b].chord[2]}, 0.07);
        for (int k = 0; k < 8; ++k)
            if (melody[b][k]) pluck(loop, at + 0.5 * k, melody[b][k], 0.28, 0.2);
        for (int k = 1; k < 4; k += 2) pluck(loop, at + k + 0.5, bars[b].chord[2] + 12, 0.08, 0.1);
        kick(loop, at, 0.4);
        kick(loop, at + 2, 0.4);
        noise_hit(loop, at + 1, 0.18, 0.05, 220, 300 + std::uint32_t(b));
        noise_hit(loop, at + 3, 0.18, 0.05, 220, 320 + std::uint32_t(b));
        for (int k = 0; k < 4; ++k) noise_hit(loop, at + k + 0.5, 0.05, 0.012, 0, 400 + std::uint32_t(b * 4 + k));
    }
    return loop.s;
}

// ---- main -----------------------------------------------------------------------------------------

// Every theme leaves the synthesiser at the same loudness: an RMS of −20 dBFS, the level the
// scenes' music sources are set for, with its peaks well clear of full scale.
void level_to_mix(Samples& s) {
    double sum = 0, top = 0;
    for (double v : s) {
        sum += v * v;
        top = std::max(top, std::abs(v));
    }
    const double rms = std::sqrt(sum / double(s.size()));
    if (rms <= 0) throw std::runtime_error("a theme came out silent");
    const double gain = std::min(0.1 / rms, 0.5 / top);
    for (double& v : s) v *= gain;
}


}  // namespace

int main(int argc, char** argv) {
    auto mixed = [](Samples (*theme)()) {
        return [theme] {
            Samples s = theme();
            level_to_mix(s);
            return s;
        };
    };
    return synth::write_clips(argc, argv, {
                                              {"menu_theme.wav", mixed(menu_theme)},
                                              {"destroy_theme.wav", mixed(destroy_theme)},
                                              {"carry_theme.wav", mixed(carry_theme)},
                                          });
}
