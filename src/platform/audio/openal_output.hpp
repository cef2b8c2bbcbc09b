// Opening and closing OpenAL Soft outputs. Internal to the audio module: only its .cpp files
// include this header, which brings in the OpenAL headers.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <string>

#include "platform/audio/audio_system.hpp"

namespace platform::audio {

struct OpenAlOutput {
    AudioOutput kind = AudioOutput::none;
    std::string name = "no output";
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render_samples = nullptr;  // the mixers (loopback devices) only
    int sample_rate = 0;

    bool is_open() const { return context != nullptr; }
    // Several engines may each hold an output; AL calls go to the current context.
    void make_current() const {
        if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }
};

// Opens the output `settings` asks for, falling back as AudioSystem describes. Never throws;
// a failure leaves the result closed and is logged as an error.
OpenAlOutput open_output(const AudioSettings& settings);
void close_output(OpenAlOutput& output);

}  // namespace platform::audio
