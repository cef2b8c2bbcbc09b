// The audio system's outputs, and sources built from scene files.
#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "capture.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/wav_file.hpp"
#include "platform/runtime/reflection.hpp"
#include "platform/runtime/scene_manager.hpp"
#include "platform/services/log.hpp"

using namespace platform;
using namespace platform::audio;
using ::testing::HasSubstr;

namespace {

// Runs a test's engines with the given output, restoring the defaults afterwards.
struct WithOutput {
    // This initialiser runs before the constructor's body, so it holds the defaults as they were
    // before set_defaults replaces them. Tests declare the guard ahead of their Engine: the engine
    // then starts with the chosen output and is destroyed before the old defaults return.
    AudioSettings saved = AudioSystem::defaults();
    explicit WithOutput(AudioOutput output) { AudioSystem::set_defaults({output, 32, 44100}); }
    ~WithOutput() { AudioSystem::set_defaults(saved); }
};

// Counts entries, not occurrences: an entry that holds the text twice still adds one, since the
// comparison gives 0 or 1. Entries up to and including `after` are meant to be left out, so take
// the sequence number before the action under test.
int lines_with(std::uint64_t after, const std::string& text) {
    int n = 0;
    for (const auto& e : log::since(after)) n += e.text.find(text) != std::string::npos;
    return n;
}

// Under the test environment (ALSOFT_DRIVERS=null), or on a machine with no sound output where
// the system picks that driver itself, sound goes to the null driver's device. A driver that
// finds no device leaves the frame-clocked mixer; either way the system is not silent.
TEST(AudioOutputs, TheDefaultOutputOpensAndIsNamedOnce) {
    // Taken before the engine exists, because the output may be named while the engine is being
    // built and that line has to be counted.
    const auto before = log::last_sequence();
    Engine engine;
    AudioSystem& audio = engine.system<AudioSystem>();
    ASSERT_FALSE(audio.silent());
    EXPECT_EQ(audio.voice_limit(), 32);
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    // Only a forced null driver makes the device name predictable. Otherwise the machine decides,
    // and either kind of working output passes.
    if (drivers && std::string(drivers) == "null") {
        EXPECT_EQ(audio.output(), AudioOutput::automatic);
        EXPECT_EQ(audio.output_name(), "No Output");
    } else {
        EXPECT_TRUE(audio.output() == AudioOutput::automatic || audio.output() == AudioOutput::frame_clocked);
    }

    // Playing a clip and running frames gives the system further chances to name its output, and
    // the count at the end must still be 1. The clip lasts 2 s and the frames cover 0.05 s, so it
    // cannot have run out.
    GameObject& o = engine.create_object("o");
    auto& s = o.add_component<AudioSource>();
    s.set_clip(test::sine_clip(441, 2.0));
    s.play();
    engine.run_frames(3, 1.0 / 60);
    EXPECT_TRUE(s.is_playing());
    EXPECT_EQ(lines_with(before, "audio: output '" + audio.output_name() + "'"), 1);
}

TEST(AudioOutputs, WithNoOutputEveryCallIsAHarmlessNoOp) {
    WithOutput none(AudioOutput::none);
    Engine engine;
    AudioSystem& audio = engine.system<AudioSystem>();
    EXPECT_TRUE(audio.silent());
    GameObject& o = engine.create_object("o");
    auto& s = o.add_component<AudioSource>();
    s.set_clip(test::sine_clip(441, 1.0));
    s.play();
    s.play_one_shot(test::sine_clip(441, 1.0));
    s.set_volume(0.5f);
    s.pause();
    s.unpause();
    // Takes the engine rather than a source, so it is a separate way into the audio system that
    // also has to cope with having no output.
    AudioSource::play_clip_at_point(engine, s.clip(), {1, 2, 3});
    engine.run_frames(3, 1.0 / 60);
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(audio.active_voices(), 0);
    // Rendering still returns a full buffer: 100 frames of interleaved stereo are 200 floats, all
    // zero.
    EXPECT_EQ(audio.render(100), std::vector<float>(200, 0.0f));
    s.stop();
}

// The clip lasts 0.1 s and is not looped. Three frames of 1/60 s mix 0.05 s, and four more bring
// the total to 7/60 s, just past its end. However long the test itself takes has no influence on
// the result.
TEST(AudioOutputs, TheFrameClockedMixerAdvancesWithFramesNotTheWallClock) {
    WithOutput clocked(AudioOutput::frame_clocked);
    Engine engine;
    GameObject& o = engine.create_object("o");
    auto& s = o.add_component<AudioSource>();
    s.set_clip(test::sine_clip(441, 0.1));
    s.play();
    engine.run_frames(3, 1.0 / 60);  // 0.05 s mixed
    EXPECT_TRUE(s.is_playing());
    engine.run_frames(4, 1.0 / 60);  // 0.117 s mixed
    EXPECT_FALSE(s.is_playing());
}

// ---- scene data ------------------------------------------------------------------------------------

struct SceneSources : ::testing::Test {
    // Must stay above `engine`: members are built in the order they are declared and destroyed in
    // reverse, so the engine is created with the capture output and is gone before the defaults
    // are restored.
    WithOutput capture{AudioOutput::capture};
    // The process id keeps test processes that run at the same time out of each other's files.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("axestorm-audio-scenes-" + std::to_string(::getpid()));
    Engine engine;
    void SetUp() override {
        // The directories come first because an ofstream does not create missing parents; the
        // writes below would fail without a word.
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "audio");
        Assets::set_root(root);
        write("scenes/build.json", R"({"scenes": ["Menu"]})");
        // 2205 samples at 22050 Hz make a mono clip of 0.1 s.
        const std::vector<std::int16_t> tone(2205, 1000);
        const auto wav = encode_wav(tone, 1, 22050);
        std::ofstream(root / "audio/tone.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
        // The build list names only "Menu". Each test writes scenes/Menu.json itself before it
        // loads the scene.
        engine.scenes().load_build_list(root / "scenes");
    }
    void TearDown() override {
        Assets::set_root(AXESTORM_DATA_DIR);
        std::filesystem::remove_all(root);
    }
    void write(const std::string& relative, const std::string& text) const { std::ofstream(root / relative) << text; }
};

TEST_F(SceneSources, FieldsComeFromTheSceneAndPlayOnAwakeStartsTheClip) {
    write("scenes/Menu.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [
         {"type": "AudioListener"},
         {"type": "AudioSource", "clip": "audio/tone.wav", "volume": 0.5, "pitch": 1.5, "loop": true,
          "spatial_blend": 1, "min_distance": 2, "max_distance": 50, "mute": false}]},
      {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "audio/tone.wav", "play_on_awake": false}]}
    ]})");
    // The list says "Menu" and the test asks for "menu", so this also relies on scene names
    // matching whatever their case.
    ASSERT_TRUE(engine.scenes().load_now("menu"));
    engine.frame(1.0 / 60);
    auto* s = engine.find("Main Camera")->get_component<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip()->name(), "audio/tone.wav");
    EXPECT_EQ(s->volume(), 0.5f);
    EXPECT_EQ(s->pitch(), 1.5f);
    EXPECT_TRUE(s->loop());
    EXPECT_EQ(s->spatial_blend(), 1.0f);
    EXPECT_EQ(s->min_distance(), 2.0f);
    EXPECT_EQ(s->max_distance(), 50.0f);
    EXPECT_TRUE(s->is_playing());
    // The same clip with play_on_awake set to false stays quiet, which shows that the scene's
    // field is read and not just the default used.
    EXPECT_FALSE(engine.find("Quiet")->get_component<AudioSource>()->is_playing());
    ASSERT_NE(engine.system<AudioSystem>().listener(), nullptr);
    // Methods are reachable by name, as buttons and animation events call them.
    EXPECT_TRUE(engine.call_method(*s, "Stop"));
    EXPECT_FALSE(s->is_playing());
}

TEST_F(SceneSources, ABrokenClipIsReportedWithItsFile) {
    // Sixteen bytes: the RIFF and WAVE tags are in place, but the four bytes after them are too
    // few for a chunk's tag and size, so the reader ends without having found a format chunk.
    write("audio/broken.wav", "RIFF....WAVEjunk");
    write("scenes/Menu.json", R"({"objects": [
      {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "audio/broken.wav"}]}]})");
    const auto before = log::last_sequence();
    // The fault in the clip reaches the caller as a failed load, not as an exception, and the log
    // names it exactly once.
    EXPECT_FALSE(engine.scenes().load_now("menu"));
    EXPECT_EQ(lines_with(before, "broken.wav: no format chunk"), 1);
}

}  // namespace
