// Screenshots from the axestorm program: headless runs render only when asked to.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Starts the built program through a shell and judges it by its exit code, its printed text and
// the size of the PNG it leaves behind. run() collects the code and the text, png_size() looks at
// the picture, and the fixture gives each test an empty folder for pictures, scenarios and the
// program's data. The tests cover headless runs, a scenario's screenshot step, and windowed runs
// on a virtual X server and on SDL's offscreen driver.
struct ProgramRun {
    int exit_code = -1;
    std::string output;
};

// `wrapper` is pasted straight before the binary's path, so it must bring its own trailing space.
// Stderr is folded into the pipe, so the tests can match messages from either stream.
ProgramRun run(const std::string& arguments, const std::string& wrapper = {}) {
    ProgramRun result;
    FILE* pipe = popen((wrapper + std::string(AXESTORM_BINARY) + " " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
    // The output has been read to its end by now, so the child cannot hang on a full pipe while
    // pclose waits for it.
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code itself. An end by signal becomes -1, which
    // no test here expects.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Width and height from a PNG's header; zero when the file is not a PNG.
std::pair<int, int> png_size(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then width at 16 and height at 20.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // A short read sets the stream's fail state, so a missing, empty or cut-off file gives {0, 0}
    // too.
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
    // PNG numbers are big-endian: 1280 is stored as 0, 0, 5, 0, and 5 << 8 gives 1280 again.
    auto be = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
    return {be(16), be(20)};
}

struct ScreenshotProgram : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        // The process id and test name keep tests running side by side out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() /
              ("axestorm-shot-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string common() const { return "--data-dir " + (dir / "data").string(); }
};

TEST_F(ScreenshotProgram, HeadlessRunWritesTheFrameAskedForAndOnlyThenMakesAContext) {
    const auto file = dir / "boot.png";
    ProgramRun shot = run("--headless --frames 30 --screenshot " + file.string() + " " + common());
    ASSERT_EQ(shot.exit_code, 0) << shot.output;
    EXPECT_THAT(shot.output, HasSubstr("Render: "));
    EXPECT_EQ(png_size(file), std::make_pair(1280, 720));

    // The control run differs only in lacking --screenshot; the missing "Render: " text stands for
    // no context having been made.
    ProgramRun plain = run("--headless --frames 30 " + common());
    ASSERT_EQ(plain.exit_code, 0) << plain.output;
    EXPECT_THAT(plain.output, Not(HasSubstr("Render: ")));
}

TEST_F(ScreenshotProgram, ScenarioStepWritesAPictureAndAnUnwritablePathFailsTheStep) {
    const auto file = dir / "step.png";
    const auto scenario = dir / "shot.json";
    // The raw string is split around the path. The unnamed stream closes at the end of the
    // statement, so the scenario is on disk before the program starts.
    std::ofstream(scenario) << R"({"steps": [{"wait_frames": 5}, {"screenshot": ")" << file.string() << R"("}]})";
    ProgramRun ok = run("--scenario " + scenario.string() + " " + common());
    EXPECT_EQ(ok.exit_code, 0) << ok.output;
    EXPECT_EQ(png_size(file), std::make_pair(1280, 720));

    // A plain file in the place of the parent folder makes the path unwritable whatever the user's
    // permissions.
    std::ofstream(dir / "blocker") << "a file where a folder should be";
    std::ofstream(scenario) << R"({"steps": [{"screenshot": ")" << (dir / "blocker" / "x.png").string() << R"("}]})";
    ProgramRun bad = run("--scenario " + scenario.string() + " " + common());
    EXPECT_EQ(bad.exit_code, 1) << bad.output;
    EXPECT_THAT(bad.output, HasSubstr("screenshot"));
}

// The window runner on a virtual X server (installed with the build's dependencies): it opens a
// real window with a GL context, runs the frames and writes the last one.
TEST_F(ScreenshotProgram, WindowRunnerPlaysInAWindowAndWritesItsLastFrame) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run on this machine";
    const auto file = dir / "window.png";
    // -a lets xvfb-run pick a free display number, so parallel runs do not collide.
    ProgramRun window = run("--frames 20 --screenshot " + file.string() + " " + common(),
                            "xvfb-run -a -s '-screen 0 1280x720x24' ");
    ASSERT_EQ(window.exit_code, 0) << window.output;
    EXPECT_THAT(window.output, HasSubstr(", window 1280x720"));
    EXPECT_THAT(window.output, HasSubstr("Window closed after 20 frames"));
    EXPECT_EQ(png_size(file), std::make_pair(1280, 720));
}

TEST_F(ScreenshotProgram, TheOffscreenDriverPlaysInAWindowWithoutADisplay) {
    const auto file = dir / "offscreen-window.png";
    // Both display variables are removed so that a desktop session on the test machine cannot lend
    // the program a display.
    ProgramRun window = run("--frames 20 --screenshot " + file.string() + " " + common(),
                            "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ");
    ASSERT_EQ(window.exit_code, 0) << window.output;
    EXPECT_THAT(window.output, Not(HasSubstr("no display found")));
    EXPECT_THAT(window.output, HasSubstr("Window closed after 20 frames"));
    EXPECT_EQ(png_size(file), std::make_pair(1280, 720));
}

}  // namespace
