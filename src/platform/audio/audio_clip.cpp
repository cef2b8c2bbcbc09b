/*
 * Turns sample data into clips. Loading reads a whole file up to a size cap, decodes it as WAV and
 * hands the result to the constructor, which settles the format and numbers the clip.
 */
#include "platform/audio/audio_clip.hpp"

#include <atomic>

#include "platform/audio/wav_file.hpp"
#include "platform/runtime/whole_file.hpp"

namespace platform::audio {
namespace {
std::atomic<std::uint64_t> next_clip_id{1};

// Registered here, beside the clip's key function, so any program that uses clips has the loader.
const AssetLoaderRegistration<AudioClip> wav_loader(
    [](const std::filesystem::path& file) { return AudioClip::load_file(file.string()); });
}  // namespace

AudioClip::AudioClip(std::vector<std::int16_t> samples, int channels, int sample_rate, std::string name)
    : samples_(std::move(samples)),
      channels_(channels == 2 ? 2 : 1),
      sample_rate_(sample_rate > 0 ? sample_rate : 44100),
      name_(std::move(name)),
      id_(next_clip_id++) {
    // Drops a trailing partial frame, so that frames() counts whole ones: 7 stereo samples become
    // 6, or 3 frames. channels_ is already 1 or 2 here.
    samples_.resize(samples_.size() - samples_.size() % std::size_t(channels_));
}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::load_file(const std::string& file) {
    WholeFile raw = read_whole_file(file, audio_file_cap);
    if (!raw.ok()) throw AssetError(raw.error);
    WavData wav = decode_wav(std::as_bytes(std::span(raw.bytes)), file);
    return std::make_shared<AudioClip>(std::move(wav.samples), wav.channels, wav.sample_rate, file);
}

}  // namespace platform::audio
