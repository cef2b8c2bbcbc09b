// A sound loaded from a WAV file under data/ (Assets::load<AudioClip>("audio/click1.wav")), or
// made from samples in code. Samples are 16-bit, interleaved when stereo. Mono clips can be
// placed in the world; stereo clips always play unpositioned.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/assets.hpp"

namespace platform::audio {

class AudioClip : public Asset {
public:
    AudioClip(std::vector<std::int16_t> samples, int channels, int sample_rate, std::string name = {});
    ~AudioClip() override;

    // The file's path relative to data/ when loaded as an asset, else the name given.
    const std::string& name() const { return path().empty() ? name_ : path(); }
    int channels() const { return channels_; }
    int sample_rate() const { return sample_rate_; }
    std::size_t frames() const { return samples_.size() / std::size_t(channels_); }
    float length() const { return float(frames()) / float(sample_rate_); }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    // Unique for the life of the process; the audio system keys its sample buffers by it.
    std::uint64_t id() const { return id_; }

    // Reads a WAV file; throws AssetError naming the file and the fault.
    static std::shared_ptr<AudioClip> load_file(const std::string& file);

private:
    std::vector<std::int16_t> samples_;
    int channels_;
    int sample_rate_;
    std::string name_;
    std::uint64_t id_;
};

}  // namespace platform::audio
