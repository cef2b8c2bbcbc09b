// Helpers for audio tests: clips made in code, a fixture whose engine mixes into a capture
// output, and measurements of what comes out.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/runtime/engine.hpp"

namespace test {

using platform::audio::AudioClip;

constexpr int capture_rate = 44100;
// The mixer eases every gain change in over up to 2048 frames; measurements start after that.
constexpr std::size_t fade_frames = 2560;

// A mono sine of `hz` at `rate`, `seconds` long, at `amplitude` (0 … 1).
inline std::shared_ptr<const AudioClip> sine_clip(double hz, double seconds, int rate = 22050,
                                                  double amplitude = 0.25) {
    std::vector<std::int16_t> s(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::int16_t(std::lround(amplitude * 32767 * std::sin(2 * M_PI * hz * double(i) / rate)));
    return std::make_shared<AudioClip>(std::move(s), 1, rate, "sine");
}

// One channel of interleaved stereo, leaving out the first `skip` frames.
inline std::vector<float> channel(const std::vector<float>& stereo, int which, std::size_t skip = 0) {
    std::vector<float> out;
    for (std::size_t i = 2 * skip + std::size_t(which); i < stereo.size(); i += 2) out.push_back(stereo[i]);
    return out;
}
inline double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}
inline double peak(const std::vector<float>& s) {
    double top = 0;
    for (float v : s) top = std::max(top, double(std::abs(v)));
    return top;
}
// Frequency from upward zero crossings, interpolated between samples.
inline double frequency(const std::vector<float>& s, int rate = capture_rate) {
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            const double at = double(i - 1) + double(-s[i - 1]) / double(s[i] - s[i - 1]);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    return crossings < 2 ? 0 : (crossings - 1) * rate / (last - first);
}

// An engine whose audio system mixes only when the test asks, into samples it can measure.
struct CaptureTest : ::testing::Test {
    platform::audio::AudioSettings saved = platform::audio::AudioSystem::defaults();
    std::unique_ptr<platform::Engine> engine;
    platform::audio::AudioSystem* audio = nullptr;

    virtual int voice_limit() const { return 32; }
    void SetUp() override {
        platform::audio::AudioSystem::set_defaults(
            {platform::audio::AudioOutput::capture, voice_limit(), capture_rate});
        engine = std::make_unique<platform::Engine>();
        audio = &engine->system<platform::audio::AudioSystem>();
        ASSERT_EQ(audio->output(), platform::audio::AudioOutput::capture);
    }
    void TearDown() override {
        engine.reset();
        platform::audio::AudioSystem::set_defaults(saved);
    }
    // One engine frame (so transforms reach the mixer), then `seconds` of mixed stereo.
    std::vector<float> capture(double seconds) {
        engine->frame(1.0 / 60.0);
        return audio->render(std::size_t(seconds * capture_rate));
    }
    // Level of one channel over `seconds`, leaving out the mixer's fade.
    double level(double seconds = 0.25, int which = 0) {
        return rms(channel(capture(seconds), which, fade_frames));
    }
};

}  // namespace test
