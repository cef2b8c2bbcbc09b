// The default device path, heard through the sound library's wave-file driver: what a real
// device would play is written to a file, which our own reader then measures.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "capture.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/wav_file.hpp"

// Runs one test in two processes: the parent starts its own executable again, filtered to the same
// test, with an environment that sends the sound library's output to a file. The child sees the
// flag variable, plays a tone and exits. The parent waits for that exit before it reads the file
// and measures the left channel's frequency.
extern char** environ;

using namespace platform;
using namespace platform::audio;

namespace {

constexpr const char* child_flag = "AXESTORM_WAVE_FILE_CHILD";

// The child's half: play a 441 Hz clip at pitch 2 for a while through the default device.
void play_into_the_wave_driver() {
    Engine engine;
    AudioSystem& audio = engine.system<AudioSystem>();
    ASSERT_EQ(audio.output(), AudioOutput::automatic);
    GameObject& o = engine.create_object("speaker");
    auto& s = o.add_component<AudioSource>();
    s.set_clip(test::sine_clip(441, 1.0));
    s.set_loop(true);
    s.set_pitch(2);
    s.play();
    // The driver writes in real time.
    for (int i = 0; i < 30; ++i) {
        engine.frame(1.0 / 60);
        // Thirty rounds of at least 16 ms give about 0.48 s of sound, well above the 0.2 s the
        // parent asks for.
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

int run_child(const std::string& config) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("ALSOFT_", 0) != 0) env.push_back(entry);
    }
    env.push_back("ALSOFT_DRIVERS=wave");
    env.push_back("ALSOFT_CONF=" + config);
    env.push_back(std::string(child_flag) + "=1");
    std::vector<char*> envp;
    // These pointers reach into the strings of env, so they are taken once it is complete; a later
    // push_back could move the strings.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) +
                         "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    char* argv[] = {exe.data(), filter.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives -1, like a failed spawn, so 0 means a normal exit with
    // success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WaveFileOutput, PitchTwoDoublesTheFrequencyInTheWrittenFile) {
    // This has to come first: a child that went on would spawn a child of its own, and so on
    // without end.
    if (std::getenv(child_flag)) return play_into_the_wave_driver();

    const auto dir = std::filesystem::temp_directory_path() / ("axestorm-wave-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto written = dir / "out.wav";
    // The temporary stream closes at the end of the statement, so the settings are written out
    // before the child starts.
    std::ofstream(dir / "alsoft.conf") << "[wave]\nfile = " << written.string() << "\n";
    ASSERT_EQ(run_child((dir / "alsoft.conf").string()), 0);

    std::ifstream in(written, std::ios::binary);
    const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    const WavData wav = decode_wav(std::as_bytes(std::span(raw)), written.string());
    ASSERT_EQ(wav.channels, 2);
    std::vector<float> left;
    for (std::size_t i = 0; i < wav.samples.size(); i += 2) left.push_back(float(wav.samples[i]) / 32768.0f);
    // At 48000 Hz this needs more than 9600 samples, so cutting 4800 below leaves over 0.1 s to
    // measure.
    ASSERT_GT(left.size(), std::size_t(wav.sample_rate / 5));
    // Leave out the start, where the voice fades in.
    left.erase(left.begin(), left.begin() + wav.sample_rate / 10);
    EXPECT_NEAR(test::frequency(left, wav.sample_rate), 882, 2.0);
}

}  // namespace
