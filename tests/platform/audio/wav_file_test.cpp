// Reading WAV files into clips: the encodings we accept and the faults we name.
#include <cstring>
#include <fstream>

#include <unistd.h>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/wav_file.hpp"
#include "platform/runtime/whole_file.hpp"

using namespace platform;
using namespace platform::audio;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Builds WAV files byte by byte, so each test can bend one thing.
struct WavBuilder {
    // The WAV format tag: 1 is integer PCM and 3 is floating point.
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    std::int32_t block_align = -1;  // -1: the right value
    std::vector<std::uint8_t> data;
    // Goes into the file exactly as it stands, so a test must supply the tag, the size and any
    // padding itself.
    std::vector<std::uint8_t> extra_chunk;  // placed between "fmt " and "data"
    bool extensible = false;

    // Writes the lowest n bytes of v, least significant first, as RIFF files store numbers:
    // put(out, 0x1234, 2) appends 0x34, then 0x12.
    static void put(std::vector<std::uint8_t>& out, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
    }
    static void tag(std::vector<std::uint8_t>& out, const char* t) { out.insert(out.end(), t, t + 4); }

    // Gives only the chunk's contents; bytes() adds the tag and the size in front. The plain form
    // has 16 bytes and the extensible one 40.
    std::vector<std::uint8_t> fmt_chunk() const {
        std::vector<std::uint8_t> f;
        put(f, extensible ? 0xFFFE : format, 2);
        put(f, channels, 2);
        put(f, rate, 4);
        // Bytes per frame: 16-bit stereo gives 2 × 16 / 8 = 4. A value set in block_align goes
        // into the byte rate below as well, so those two fields agree with each other even when
        // both are wrong.
        const std::uint32_t align = block_align >= 0 ? std::uint32_t(block_align) : channels * bits / 8u;
        put(f, rate * align, 4);
        put(f, align, 2);
        put(f, bits, 2);
        if (extensible) {
            // The 22 bytes that follow are 2 for the valid bits, 4 for the speaker mask and 16 for
            // the GUID. Mask 3 means front left and front right, and 4 means front centre.
            put(f, 22, 2);
            put(f, bits, 2);
            put(f, channels == 2 ? 3 : 4, 4);
            put(f, format, 2);  // sub-format GUID: the format tag, then the fixed tail
            const std::uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                           0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
            f.insert(f.end(), tail, tail + 14);
        }
        return f;
    }
    // For a plain format chunk with no extra chunk, "fmt " starts at offset 12, its contents fill
    // 20 to 35, the "data" tag is at 36 and the samples begin at 44. The tests that cut files
    // short rely on these offsets. No pad byte is added after data of odd length.
    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> body;
        tag(body, "WAVE");
        tag(body, "fmt ");
        const auto f = fmt_chunk();
        put(body, std::uint32_t(f.size()), 4);
        body.insert(body.end(), f.begin(), f.end());
        body.insert(body.end(), extra_chunk.begin(), extra_chunk.end());
        tag(body, "data");
        put(body, std::uint32_t(data.size()), 4);
        body.insert(body.end(), data.begin(), data.end());
        std::vector<std::uint8_t> out;
        tag(out, "RIFF");
        // The RIFF size counts what follows the size field, "WAVE" included, so it is the file's
        // length minus 8.
        put(out, std::uint32_t(body.size()), 4);
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
    // Replaces the sample bytes only; format and bits stay as they are. Returns the builder so
    // that bytes() can be chained.
    WavBuilder& pcm16(std::initializer_list<std::int16_t> samples) {
        data.clear();
        for (std::int16_t s : samples) put(data, std::uint16_t(s), 2);
        return *this;
    }
};

WavData decode(const std::vector<std::uint8_t>& bytes) {
    return decode_wav(std::as_bytes(std::span(bytes)), "audio/test.wav");
}

// Catches AssetError alone, so any other exception fails the test. The fixed text for success
// matches no expected fault, which makes a file that is wrongly accepted show up as a mismatch.
std::string fault_of(const std::vector<std::uint8_t>& bytes) {
    try {
        decode(bytes);
    } catch (const AssetError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(WavFile, Pcm16MonoAndStereoKeepTheirSamples) {
    WavBuilder mono;
    mono.pcm16({0, 1000, -1000, 32767, -32768});
    WavData m = decode(mono.bytes());
    EXPECT_EQ(m.channels, 1);
    EXPECT_EQ(m.sample_rate, 22050);
    EXPECT_THAT(m.samples, ElementsAre(0, 1000, -1000, 32767, -32768));

    WavBuilder stereo;
    stereo.channels = 2;
    stereo.rate = 48000;
    stereo.pcm16({1, 2, 3, 4});
    WavData s = decode(stereo.bytes());
    EXPECT_EQ(s.channels, 2);
    EXPECT_EQ(s.sample_rate, 48000);
    EXPECT_THAT(s.samples, ElementsAre(1, 2, 3, 4));
}

TEST(WavFile, OtherEncodingsBecome16BitSamples) {
    WavBuilder u8;
    u8.bits = 8;
    // 8-bit samples are unsigned with silence at 128, so each becomes (v − 128) × 256: 255 gives
    // 127 × 256, 0 gives −32768 and 192 gives 64 × 256.
    u8.data = {128, 255, 0, 192};
    EXPECT_THAT(decode(u8.bytes()).samples, ElementsAre(0, 127 * 256, -32768, 64 * 256));

    WavBuilder s24;
    s24.bits = 24;
    s24.data = {0x00, 0x34, 0x12, 0xFF, 0xFF, 0xFF};  // 0x123400 and −1
    // The low byte is dropped and the upper 16 bits are kept with their sign, so −1 stays −1;
    // dividing by 256 and rounding towards zero would give 0.
    EXPECT_THAT(decode(s24.bytes()).samples, ElementsAre(0x1234, -1));

    WavBuilder f32;
    f32.format = 3;
    f32.bits = 32;
    // After clamping to −1 … 1 the values are scaled by 32767 and rounded: 0.5 gives 16383.5,
    // hence 16384, and −1 gives −32767, not −32768.
    for (float v : {0.5f, -1.0f, 2.0f}) {  // out of range clamps
        std::uint32_t raw;
        std::memcpy(&raw, &v, 4);
        WavBuilder::put(f32.data, raw, 4);
    }
    EXPECT_THAT(decode(f32.bytes()).samples, ElementsAre(16384, -32767, 32767));

    WavBuilder ext;
    ext.extensible = true;
    ext.pcm16({7, -7});
    EXPECT_THAT(decode(ext.bytes()).samples, ElementsAre(7, -7));
}

TEST(WavFile, UnknownChunksAreSkippedWithTheirPadding) {
    WavBuilder w;
    w.pcm16({5, 6});
    WavBuilder::tag(w.extra_chunk, "LIST");
    // The size field says 3 and leaves out the pad byte. A reader that moved on by 3 alone would
    // land on the pad byte and miss the "data" tag after it.
    WavBuilder::put(w.extra_chunk, 3, 4);
    w.extra_chunk.insert(w.extra_chunk.end(), {'a', 'b', 'c', 0});  // odd size, one pad byte
    EXPECT_THAT(decode(w.bytes()).samples, ElementsAre(5, 6));
}

TEST(WavFile, BadFilesNameTheFileAndTheFault) {
    struct Case {
        const char* what;
        std::function<std::vector<std::uint8_t>()> make;
        const char* fault;
    };
    auto valid = [] {
        WavBuilder w;
        w.pcm16({1, 2, 3, 4});
        return w;
    };
    // Turns a change to the builder into a function that makes the bent file. The returned lambda
    // copies both `valid` and `change`, because it runs only later, in the loop over the cases.
    auto with = [&](auto change) {
        return [=] {
            WavBuilder w = valid();
            change(w);
            return w.bytes();
        };
    };
    // Each case starts from a good file or builds a small one by hand. The good file has four
    // samples, 8 data bytes, and is 52 bytes long: cut by 3 it keeps 5 data bytes, cut to 30 it
    // ends inside the format contents, and cut to 36 it ends just before the "data" tag.
    const Case cases[] = {
        {"empty file", [] { return std::vector<std::uint8_t>{}; }, "too short"},
        {"not RIFF", [&] { auto b = valid().bytes(); b[0] = 'X'; return b; }, "not a WAV file"},
        {"not WAVE", [&] { auto b = valid().bytes(); b[8] = 'A'; b[9] = 'V'; b[10] = 'I'; b[11] = ' '; return b; }, "not a WAV file"},
        {"compressed", with([](WavBuilder& w) { w.format = 2; }), "unsupported sample encoding (format tag 2)"},
        {"no channels", with([](WavBuilder& w) { w.channels = 0; }), "unsupported channel count 0"},
        {"six channels", with([](WavBuilder& w) { w.channels = 6; }), "unsupported channel count 6"},
        {"zero rate", with([](WavBuilder& w) { w.rate = 0; }), "implausible sample rate 0"},
        {"12-bit PCM", with([](WavBuilder& w) { w.bits = 12; }), "unsupported sample size of 12 bits"},
        {"16-bit float", with([](WavBuilder& w) { w.format = 3; }), "unsupported sample size of 16 bits for float"},
        {"wrong block size", with([](WavBuilder& w) { w.block_align = 3; }), "block size 3 does not match"},
        {"ragged data", with([](WavBuilder& w) { w.data.push_back(0); }), "not a whole number of 2-byte frames"},
        {"no samples", with([](WavBuilder& w) { w.data.clear(); }), "no samples"},
        {"truncated data", [&] { auto b = valid().bytes(); b.resize(b.size() - 3); return b; },
         "truncated: the data chunk declares 8 bytes but 5 remain"},
        {"truncated format", [&] { auto b = valid().bytes(); b.resize(30); return b; }, "truncated in the format chunk"},
        {"short format chunk", [] {
             std::vector<std::uint8_t> b;
             WavBuilder::tag(b, "RIFF");
             WavBuilder::put(b, 16, 4);
             WavBuilder::tag(b, "WAVE");
             WavBuilder::tag(b, "fmt ");
             // Declares 4 bytes and supplies all 4, so the chunk is complete but too small to hold
             // the format fields. That is a different fault from a truncated one.
             WavBuilder::put(b, 4, 4);
             WavBuilder::put(b, 1, 4);
             return b;
         }, "format chunk too short (4 bytes"},
        {"no data chunk", [&] { auto b = valid().bytes(); b.resize(36); return b; }, "no data chunk"},
        {"data before format", [] {
             std::vector<std::uint8_t> b;
             WavBuilder::tag(b, "RIFF");
             WavBuilder::put(b, 14, 4);
             WavBuilder::tag(b, "WAVE");
             WavBuilder::tag(b, "data");
             // The data chunk itself is well formed; only its place is wrong, since samples cannot
             // be read before the format is known.
             WavBuilder::put(b, 2, 4);
             WavBuilder::put(b, 0, 2);
             return b;
         }, "sample data comes before the format chunk"},
        {"huge chunk", with([](WavBuilder& w) {
             WavBuilder::tag(w.extra_chunk, "LIST");
             // A size just below 2^32. The chunk's contents start at offset 44, and adding the
             // size to that in 32 bits would wrap round to 28, so a reader checking the end that
             // way would take the chunk as fitting.
             WavBuilder::put(w.extra_chunk, 0xFFFFFFF0u, 4);
         }), "truncated in a 'LIST' chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fault = fault_of(c.make());
        // Every message has to start its fault with the name given to decode_wav, as that is how a
        // user finds the bad file.
        EXPECT_THAT(fault, HasSubstr("audio/test.wav: "));
        EXPECT_THAT(fault, HasSubstr(c.fault));
    }
}

// Six values in two channels are three frames. Reading back what encode_wav wrote ties the two
// functions together, so a change to one that the other does not follow fails here.
TEST(WavFile, EncodedFilesReadBack) {
    const std::vector<std::int16_t> samples = {0, 100, -100, 20000, -20000, 7};
    const auto bytes = encode_wav(samples, 2, 44100);
    WavData back = decode_wav(bytes, "x");
    EXPECT_EQ(back.channels, 2);
    EXPECT_EQ(back.sample_rate, 44100);
    EXPECT_EQ(back.samples, samples);
}

// ---- through the asset cache ---------------------------------------------------------------------

struct ClipAssets : ::testing::Test {
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("axestorm-audio-" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::create_directories(root / "audio");
        Assets::set_root(root);
    }
    void TearDown() override {
        // The asset root is shared by the whole process, so it has to go back to the game's data
        // before the next test.
        Assets::set_root(AXESTORM_DATA_DIR);
        std::filesystem::remove_all(root);
    }
    void write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(root / relative, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                               std::streamsize(bytes.size()));
    }
};

TEST_F(ClipAssets, WavFilesLoadAsClipsAndAreCached) {
    WavBuilder w;
    w.rate = 11025;
    w.pcm16({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    write("audio/beep.wav", w.bytes());
    auto clip = Assets::load<AudioClip>("audio/beep.wav");
    EXPECT_EQ(clip->name(), "audio/beep.wav");
    EXPECT_EQ(clip->frames(), 11u);
    // Length is frames divided by rate: 11 / 11025, about 1 ms.
    EXPECT_FLOAT_EQ(clip->length(), 11.0f / 11025);
    // Compares pointers, not contents: the second load must return the same clip object.
    EXPECT_EQ(Assets::load<AudioClip>("audio/beep.wav"), clip);
}

TEST_F(ClipAssets, ABadFileThrowsAnAssetErrorNamingIt) {
    auto b = WavBuilder().pcm16({1, 2, 3}).bytes();
    // Three samples take 6 bytes, so the data chunk still declares 6 while only 5 remain.
    b.resize(b.size() - 1);
    write("audio/cut.wav", b);
    try {
        Assets::load<AudioClip>("audio/cut.wav");
        // Reached only if the load did not throw; without it a load that wrongly succeeds would
        // pass unnoticed.
        FAIL() << "no error";
    } catch (const AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr("cut.wav: truncated"));
    }
    // A file that does not exist gives the same exception type as a damaged one, so callers need
    // only one handler.
    EXPECT_THROW(Assets::load<AudioClip>("audio/missing.wav"), AssetError);
}

TEST_F(ClipAssets, AFileAboveTheAudioCapIsRefusedNamingFileAndCap) {
    write("audio/huge.wav", WavBuilder().pcm16({1, 2, 3}).bytes());
    // One byte over the cap, the smallest size that must be refused. The file still begins with a
    // valid WAV, so the size is what the message has to name.
    std::filesystem::resize_file(root / "audio/huge.wav", audio_file_cap + 1);  // sparse, nothing on disk
    try {
        Assets::load<AudioClip>("audio/huge.wav");
        FAIL() << "loaded";
    } catch (const AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr("huge.wav: larger than the 256 MiB"));
    }
}

}  // namespace
