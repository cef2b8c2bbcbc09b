// Whole-file reads stop at their cap, whatever the path names: a regular file, a folder, a device
// that never ends or a pipe; and the JSON reader that scenes, templates and scenarios go through
// refuses what is above its cap, naming the file.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/json_file.hpp"
#include "platform/runtime/whole_file.hpp"

using namespace platform;
using ::testing::HasSubstr;

namespace {

class WholeFileTest : public ::testing::Test {
protected:
    std::filesystem::path root;
    WholeFileTest() {
        static std::atomic<int> counter{0};
        root = std::filesystem::temp_directory_path() / fmt::format("axestorm-whole-file-{}-{}", ::getpid(), counter++);
        std::filesystem::create_directories(root);
    }
    ~WholeFileTest() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path write(const std::string& name, const std::string& bytes) const {
        std::ofstream(root / name, std::ios::binary) << bytes;
        return root / name;
    }
    // A pipe whose writer puts `bytes` in at once and closes its end.
    std::filesystem::path pipe_of(const std::string& name, std::string bytes) {
        auto path = root / name;
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        writers.emplace_back([path, bytes = std::move(bytes)] {
            int fd = ::open(path.c_str(), O_WRONLY);
            if (fd < 0) return;
            // Below the pipe's buffer size, so the write is done before the reader may stop.
            [[maybe_unused]] auto written = ::write(fd, bytes.data(), bytes.size());
            ::close(fd);
        });
        return path;
    }
    std::vector<std::thread> writers;
    void TearDown() override {
        for (auto& w : writers) w.join();
    }
};

TEST_F(WholeFileTest, ReadsEverythingUpToTheCapAndNothingBeyond) {
    std::string pattern(200 * 1024, '\0');
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = char(i * 7 + i / 251);
    struct Case {
        const char* what;
        std::filesystem::path file;
        std::size_t cap;
        std::string expected;  // the bytes when read, else a part of the error
        bool ok;
    };
    const Case cases[] = {
        {"an empty file", write("empty", ""), 10, "", true},
        {"a file of exactly the cap", write("ten", "0123456789"), 10, "0123456789", true},
        {"a file over several chunks", write("pattern", pattern), mebibyte, pattern, true},
        {"a pipe within the cap", pipe_of("short-pipe", "{\"a\": 1}"), 10, "{\"a\": 1}", true},
        {"a file one byte over", write("eleven", "0123456789A"), 10, "eleven: larger than the 10 bytes such a file may hold", false},
        {"a file far over", write("pattern2", pattern), 100 * 1024, "pattern2: larger than the 100 KiB", false},
        {"a device that never ends", "/dev/zero", 1000, "/dev/zero: larger than the 1000 bytes", false},
        {"a missing file", root / "missing", 10, "missing: cannot be read", false},
        {"a folder", root, 10, ": is a folder, not a file", false},
    };
    for (const auto& c : cases) {
        if (c.file == "/dev/zero" && !std::filesystem::exists(c.file)) continue;
        WholeFile read = read_whole_file(c.file, c.cap);
        EXPECT_EQ(read.ok(), c.ok) << c.what << ": " << read.error;
        if (c.ok) {
            EXPECT_EQ(read.bytes, c.expected) << c.what;
        } else {
            EXPECT_THAT(read.error, HasSubstr(c.expected)) << c.what;
            EXPECT_THAT(read.error, HasSubstr(c.file.string())) << c.what;
            EXPECT_TRUE(read.bytes.empty()) << c.what;
        }
    }
}

TEST_F(WholeFileTest, APipeLongerThanTheCapStopsThere) {
    WholeFile read = read_whole_file(pipe_of("long-pipe", std::string(3000, 'x')), 1000);
    EXPECT_FALSE(read.ok());
    EXPECT_THAT(read.error, HasSubstr("larger than the 1000 bytes"));
}

TEST(ByteSizeText, ShowsWholeUnitsWhereTheyFit) {
    EXPECT_EQ(byte_size_text(64 * mebibyte), "64 MiB");
    EXPECT_EQ(byte_size_text(mebibyte + 1024), "1025 KiB");
    EXPECT_EQ(byte_size_text(1536), "1536 bytes");
    EXPECT_EQ(byte_size_text(0), "0 bytes");
}

TEST_F(WholeFileTest, JsonFilesAboveTheirCapAreAFaultNamingFileAndCap) {
    // Sparse: the file's size says too much without the disk holding it.
    auto huge = write("huge.json", "{}");
    std::filesystem::resize_file(huge, json_file_cap + 1);
    try {
        read_json_file(huge);
        ADD_FAILURE() << "read";
    } catch (const JsonFileError& e) {
        EXPECT_THAT(e.what(), HasSubstr(huge.string() + ": larger than the 64 MiB"));
    }
}

}  // namespace
