// What the two synthesisers share: the sample rate and sample buffers, a seeded noise source, a
// plucked envelope, note pitches, the wrapping loop writer and the mono 16-bit WAV writer.
// Header-only, so each tool stays one program; the WAV bytes come from the engine's encoder.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/audio/wav_file.hpp"

namespace synth {

constexpr int rate = 22050;
constexpr double pi = 3.14159265358979323846;
using Samples = std::vector<double>;

// Xorshift: the same sequence on every run and every machine, so regenerated files only change
// when a tool does.
struct Noise {
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 1) {}
    double next() {  // uniform in [-1, 1]
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return double(state) / 2147483647.5 - 1.0;
    }
};

// Rises linearly over `attack` seconds, then falls exponentially with time constant `decay`.
inline double strike(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Equal-tempered pitch of a MIDI note number (69 is A4, 440 Hz).
inline double note_hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A loop being written: voices are added at a time in beats and wrap round the end, so tails
// that run past the last sample lead into the first and the loop has no click.
struct Loop {
    double beat;  // seconds
    Samples s;

    Loop(double bpm, int beats) : beat(60.0 / bpm), s(std::size_t(std::lround(beats * 60.0 / bpm * rate))) {}

    void add(double at_beat, double seconds, const std::function<double(double)>& voice) {
        const auto start = std::size_t(std::lround(at_beat * beat * rate));
        const auto length = std::size_t(std::lround(seconds * rate));
        for (std::size_t j = 0; j < length; ++j) s[(start + j) % s.size()] += voice(double(j) / rate);
    }
};

// Mono, `rate` Hz, 16-bit PCM, through the engine's own encoder; samples beyond ±1 are clipped.
inline void write_wav(const std::filesystem::path& file, const Samples& s) {
    std::vector<std::int16_t> pcm(s.size());
    std::transform(s.begin(), s.end(), pcm.begin(),
                   [](double v) { return std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767)); });
    const std::vector<std::byte> out = platform::audio::encode_wav(pcm, 1, rate);
    std::ofstream f(file, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    if (!f) throw std::runtime_error("cannot write " + file.string());
}

using Clips = std::vector<std::pair<const char*, std::function<Samples()>>>;

// A tool's whole run: `tool <output folder>` makes each clip and writes it there under its name.
inline int write_clips(int argc, char** argv, const Clips& clips) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    try {
        std::filesystem::create_directories(folder);
        for (const auto& [name, make] : clips) {
            const Samples s = make();
            write_wav(folder / name, s);
            std::printf("%-18s %6.3f s\n", name, double(s.size()) / rate);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace synth
