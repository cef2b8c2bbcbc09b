// Reading and writing RIFF/WAVE sound files. Clips keep 16-bit samples, so every supported input
// (8/16/24/32-bit integer PCM, 32/64-bit float, plain or "extensible" headers) is converted on load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::audio {

struct WavData {
    int channels = 0;
    int sample_rate = 0;
    std::vector<std::int16_t> samples;  // interleaved, channels × frames
};

// Decodes a whole file's bytes. `name` leads every error message; faults throw AssetError
// ("<name>: <what is wrong>").
WavData decode_wav(std::span<const std::byte> bytes, const std::string& name);

// A 16-bit PCM file of interleaved samples.
std::vector<std::byte> encode_wav(std::span<const std::int16_t> samples, int channels, int sample_rate);

}  // namespace platform::audio
