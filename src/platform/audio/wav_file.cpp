/*
 * Turns the bytes of a WAV file into interleaved 16-bit samples and writes such samples back as a
 * plain PCM file. Decoding walks the chunks in file order: the format chunk is checked and reduced
 * to a small Format, which must be known before the data chunk is accepted, and convert then uses
 * it for each sample. Sizes are compared with the bytes that remain before a chunk's body is read,
 * so the helpers that take bare pointers do no bounds checks of their own.
 */
#include "platform/audio/wav_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include <fmt/format.h>

#include "platform/runtime/assets.hpp"

namespace platform::audio {
namespace {

constexpr std::uint16_t format_pcm = 1;
constexpr std::uint16_t format_float = 3;
constexpr std::uint16_t format_extensible = 0xFFFE;
constexpr int max_sample_rate = 768000;

// WAV numbers are little-endian; building them byte by byte works on any host and at any
// alignment. The bytes 44 AC give 0xAC44, which is 44100.
std::uint16_t u16(const std::byte* p) {
    return std::uint16_t(std::to_integer<unsigned>(p[0]) | std::to_integer<unsigned>(p[1]) << 8);
}
std::uint32_t u32(const std::byte* p) { return std::uint32_t(u16(p)) | std::uint32_t(u16(p + 2)) << 16; }
bool tag_is(const std::byte* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sample_rate = 0;
    int block_align = 0;
    int bits = 0;
};

Format read_format(const std::byte* p, std::uint32_t size, const std::string& name) {
    auto fault = [&](const std::string& what) { return AssetError(name + ": " + what); };
    if (size < 16) throw fault(fmt::format("format chunk too short ({} bytes, needs 16)", size));
    Format f;
    f.tag = u16(p);
    f.channels = u16(p + 2);
    // Capped one above the limit, so a huge rate cannot turn negative as an int and still fails
    // the range check below. The error message reads the raw value again.
    f.sample_rate = int(std::min<std::uint32_t>(u32(p + 4), max_sample_rate + 1));
    f.block_align = u16(p + 12);
    f.bits = u16(p + 14);
    if (f.tag == format_extensible) {
        if (size < 40) throw fault("extensible format chunk too short");
        // From here on an extensible file is treated like a plain one with this tag.
        f.tag = u16(p + 24);  // first field of the sub-format GUID
    }
    if (f.tag != format_pcm && f.tag != format_float)
        throw fault(fmt::format("unsupported sample encoding (format tag {}); needs PCM or float", f.tag));
    if (f.channels < 1 || f.channels > 2)
        throw fault(fmt::format("unsupported channel count {} (mono or stereo only)", f.channels));
    if (f.sample_rate < 1 || f.sample_rate > max_sample_rate)
        throw fault(fmt::format("implausible sample rate {}", u32(p + 4)));
    const bool bits_ok = f.tag == format_pcm ? (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)
                                             : (f.bits == 32 || f.bits == 64);
    if (!bits_ok)
        throw fault(fmt::format("unsupported sample size of {} bits for {}", f.bits,
                                f.tag == format_pcm ? "PCM" : "float"));
    // For 16-bit stereo this must be 2 * 16 / 8 = 4. Passing it also means block_align is never
    // zero, which decode_wav relies on when it takes a remainder by it.
    if (f.block_align != f.channels * f.bits / 8)
        throw fault(fmt::format("block size {} does not match {} channel(s) of {} bits", f.block_align,
                                f.channels, f.bits));
    return f;
}

std::int16_t from_float(double v) {
    // NaN would pass through the clamp unchanged, and rounding it to an integer has no defined
    // result.
    if (std::isnan(v)) return 0;
    // Scaling by 32767 on both sides keeps full scale symmetric: 1.0 gives 32767, -1.0 gives
    // -32767, and louder input is clipped to those.
    return std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

std::int16_t convert(const std::byte* p, const Format& f) {
    if (f.tag == format_float) {
        if (f.bits == 32) {
            float v;
            std::uint32_t raw = u32(p);
            std::memcpy(&v, &raw, 4);
            return from_float(v);
        }
        double v;
        std::uint64_t raw = std::uint64_t(u32(p)) | std::uint64_t(u32(p + 4)) << 32;
        std::memcpy(&v, &raw, 8);
        return from_float(v);
    }
    switch (f.bits) {
        // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        case 8: return std::int16_t((std::to_integer<int>(p[0]) - 128) * 256);
        case 16: return std::int16_t(u16(p));
        case 24: return std::int16_t(u16(p + 1));  // the top two of three bytes
        // 32-bit integers keep their upper two bytes; the lower half is cut off, not rounded.
        default: return std::int16_t(u16(p + 2));
    }
}

}  // namespace

WavData decode_wav(std::span<const std::byte> bytes, const std::string& name) {
    auto fault = [&](const std::string& what) { return AssetError(name + ": " + what); };
    if (bytes.size() < 12) throw fault(fmt::format("too short for a WAV file ({} bytes)", bytes.size()));
    if (!tag_is(bytes.data(), "RIFF") || !tag_is(bytes.data() + 8, "WAVE"))
        throw fault("not a WAV file (no RIFF/WAVE header)");

    std::optional<Format> format;
    std::span<const std::byte> data;
    bool have_data = false;
    std::size_t at = 12;
    // Stops at the first data chunk, so whatever follows it is never looked at. Fewer than 8 bytes
    // left cannot hold a chunk header and also end the walk. Unknown chunks are skipped once their
    // size is known to fit.
    while (at + 8 <= bytes.size() && !have_data) {
        const std::byte* chunk = bytes.data() + at;
        const std::uint32_t size = u32(chunk + 4);
        const std::size_t body = at + 8;
        const std::size_t remaining = bytes.size() - body;
        if (tag_is(chunk, "fmt ")) {
            if (size > remaining) throw fault("truncated in the format chunk");
            format = read_format(chunk + 8, size, name);
        } else if (tag_is(chunk, "data")) {
            if (!format) throw fault("sample data comes before the format chunk");
            if (size > remaining)
                throw fault(fmt::format("truncated: the data chunk declares {} bytes but {} remain", size, remaining));
            data = bytes.subspan(body, size);
            have_data = true;
        } else if (size > remaining) {
            throw fault(fmt::format("truncated in a '{}' chunk",
                                    std::string(reinterpret_cast<const char*>(chunk), 4)));
        }
        // A 5-byte body starting at 20 puts the next header at 26. A missing final pad byte may
        // leave this one past the end, which the loop condition handles.
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    if (!format) throw fault("no format chunk");
    if (!have_data) throw fault("no data chunk");
    // A partial last frame would leave the channels uneven.
    if (data.size() % std::size_t(format->block_align) != 0)
        throw fault(fmt::format("data size {} is not a whole number of {}-byte frames", data.size(),
                                format->block_align));
    if (data.empty()) throw fault("no samples");

    WavData out;
    out.channels = format->channels;
    out.sample_rate = format->sample_rate;
    // Width is per sample, not per frame: 12 bytes of 16-bit stereo make 6 samples, or 3 frames,
    // with the interleaving unchanged.
    const std::size_t width = std::size_t(format->bits / 8);
    out.samples.resize(data.size() / width);
    for (std::size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = convert(data.data() + i * width, *format);
    return out;
}

std::vector<std::byte> encode_wav(std::span<const std::int16_t> samples, int channels, int sample_rate) {
    std::vector<std::byte> out;
    out.reserve(44 + samples.size() * 2);
    auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(std::byte((v >> (8 * i)) & 0xFF));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(std::byte(t[i]));
    };
    const auto data_size = std::uint32_t(samples.size() * 2);
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36. Two-byte samples keep the data even, so no padding is
    // needed.
    put(36 + data_size, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(format_pcm, 2);
    put(std::uint32_t(channels), 2);
    put(std::uint32_t(sample_rate), 4);
    // Bytes per second, for example 44100 * 2 * 2 = 176400 for CD-rate stereo.
    put(std::uint32_t(sample_rate * channels * 2), 4);
    put(std::uint32_t(channels * 2), 2);
    put(16, 2);
    tag("data");
    put(data_size, 4);
    for (std::int16_t s : samples) put(std::uint16_t(s), 2);
    return out;
}

}  // namespace platform::audio
