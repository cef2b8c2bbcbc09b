/*
 * Opens one OpenAL Soft output, either the default device or a loopback mixer that renders only
 * when asked, and closes it again. open_output follows the settings, and only the automatic choice
 * gets a second attempt, the frame-clocked mixer. Each opener fills the caller's struct and on
 * failure leaves device and context null, so the next attempt starts from a closed output. A
 * process-wide flag is shared by all openings, because the driver can be chosen only before the
 * first one.
 */
#include "platform/audio/openal_output.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "platform/services/log.hpp"

namespace platform::audio {
namespace {

// OpenAL Soft picks its driver once, at the first device call of the process.
std::atomic<bool> openal_used{false};

// Whether this machine shows any sound output a default device could open. Without one the
// default driver fails (and the sound library prints its complaints), so the null driver is
// chosen before OpenAL starts.
bool sound_output_visible() {
#ifdef __linux__
    // The error_code overloads make a failed lookup count as "not there" instead of throwing.
    std::error_code ec;
    // A sound server named in the environment may run on another machine, so it counts even
    // without a local device.
    if (std::getenv("PULSE_SERVER") || std::getenv("JACK_DEFAULT_SERVER")) return true;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
        const std::filesystem::path dir(run);
        if (std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec))
            return true;
    }
    return false;
#else
    return true;
#endif
}

bool open_default(OpenAlOutput& out) {
    // The exchange comes first and marks OpenAL as used whatever the other tests say, so just the
    // first opening can choose the null driver. A driver list already in the environment is kept.
    if (!openal_used.exchange(true) && !std::getenv("ALSOFT_DRIVERS") && !sound_output_visible())
        setenv("ALSOFT_DRIVERS", "null", 0);
    out.device = alcOpenDevice(nullptr);
    if (!out.device) return false;
    out.context = alcCreateContext(out.device, nullptr);
    if (!out.context) {
        alcCloseDevice(out.device);
        out.device = nullptr;
        return false;
    }
    const ALCchar* name = alcGetString(out.device, ALC_ALL_DEVICES_SPECIFIER);
    out.name = name && *name ? name : "default device";
    out.kind = AudioOutput::automatic;
    ALCint rate = 0;
    alcGetIntegerv(out.device, ALC_FREQUENCY, 1, &rate);
    out.sample_rate = rate > 0 ? rate : 44100;
    return true;
}

// A loopback device: OpenAL's mixer without a driver, rendering only when asked.
bool open_mixer(OpenAlOutput& out, AudioOutput kind, int sample_rate) {
    // The extension query below already counts as first use, so a default device opened later no
    // longer tries to change the driver.
    openal_used = true;
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    out.render_samples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !out.render_samples) return false;
    out.device = open(nullptr);
    if (!out.device) return false;
    const ALCint rate = std::clamp(sample_rate, 8000, 192000);
    if (supported(out.device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, 0};
        out.context = alcCreateContext(out.device, attributes);
    }
    // The context is null here when the format is unsupported as well as when creation failed;
    // both give the device back.
    if (!out.context) {
        alcCloseDevice(out.device);
        out.device = nullptr;
        return false;
    }
    out.kind = kind;
    out.sample_rate = rate;
    out.name = kind == AudioOutput::capture ? "capture mixer" : "frame-clocked silent mixer";
    return true;
}

}  // namespace

OpenAlOutput open_output(const AudioSettings& settings) {
    OpenAlOutput out;
    bool opened = false;
    switch (settings.output) {
        case AudioOutput::automatic:
            opened = open_default(out);
            if (!opened) {
                log::info("audio: no sound device could be opened; mixing to a silent output");
                opened = open_mixer(out, AudioOutput::frame_clocked, settings.sample_rate);
            }
            break;
        case AudioOutput::frame_clocked:
        case AudioOutput::capture: opened = open_mixer(out, settings.output, settings.sample_rate); break;
        case AudioOutput::none: return out;
    }
    if (!opened) {
        log::error("audio: no output could be opened; sound is off");
        // A fresh object drops what a failed attempt may have left behind, such as render_samples.
        return OpenAlOutput{};
    }
    out.make_current();
    return out;
}

void close_output(OpenAlOutput& out) {
    if (!out.is_open()) return;
    // A context must not be current while it is destroyed; another engine's current context stays
    // as it is.
    if (alcGetCurrentContext() == out.context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(out.context);
    alcCloseDevice(out.device);
    out = OpenAlOutput{};
}

}  // namespace platform::audio
