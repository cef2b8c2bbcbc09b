// The RIFF/WAVE decoder: every sample format and header kind it converts.
#include <span>

#include "fuzz_input.hpp"
#include "platform/audio/wav_file.hpp"
#include "platform/runtime/assets.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        platform::audio::decode_wav(std::as_bytes(std::span(data, size)), "fuzz.wav");
    } catch (const platform::AssetError&) {
    }
    return 0;
}
