// Where a program finds the game's content from its own location: the installed share/axestorm
// beside bin/, a build tree's data link, or (finding none) the installed place, so that the
// error names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/runtime/assets.hpp"

namespace fs = std::filesystem;
using platform::Assets;

namespace {

class ContentRoot : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test programs running at the same time out of each other's
        // folders.
        base_ = fs::temp_directory_path() / ("axestorm-content-root-" + std::to_string(::getpid()));
        fs::remove_all(base_);
        fs::create_directories(base_);
        // Resolves links in the temporary path itself, so that expected paths compare equal to
        // resolved ones. canonical fails on a path that does not exist, so the folder is made
        // first.
        base_ = fs::canonical(base_);
    }
    // remove_all deletes a symbolic link without following it, so the data link made by one of the
    // tests goes as a link.
    void TearDown() override { fs::remove_all(base_); }

    // A content folder: only its scene list makes it one.
    fs::path content(const std::string& where) {
        fs::create_directories(base_ / where / "scenes");
        // The unnamed stream closes at the end of the statement, so the file is complete on disk
        // before any lookup.
        std::ofstream(base_ / where / "scenes" / "build.json") << "{}";
        return base_ / where;
    }

    fs::path base_;
};

TEST_F(ContentRoot, IsFoundFromTheProgramsPlace) {
    struct Case {
        const char* name;
        std::vector<std::string> content;  // folders holding content
        std::string program;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"installed beside bin/", {"usr/share/axestorm"}, "usr/bin/axestorm", "usr/share/axestorm"},
        {"installed wins over a stray data folder", {"opt/share/axestorm", "opt/bin/data"}, "opt/bin/axestorm",
         "opt/share/axestorm"},
        {"build tree program", {"build/data"}, "build/axestorm", "build/data"},
        {"build tree test program one folder down", {"tree/data"}, "tree/tests/axestorm_test_app", "tree/data"},
    };
    // The cases share one base folder and nothing is cleared between them, so each keeps to its
    // own top folder: usr, opt, build or tree. A new case needs another one, or content left by an
    // earlier case could answer for it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& folder : c.content) content(folder);
        // The program file is never created; its path alone decides the answer.
        EXPECT_EQ(Assets::content_root_beside(base_ / c.program), base_ / c.expected);
    }
}

TEST_F(ContentRoot, FollowsTheBuildTreesLinkToTheSourceContent) {
    const fs::path source = content("source/data");
    fs::create_directories(base_ / "source/build/fast");
    fs::create_directory_symlink(source, base_ / "source/build/fast/data");
    // The expected result is the folder the link points to, not the path of the link.
    EXPECT_EQ(Assets::content_root_beside(base_ / "source/build/fast/axestorm"), source);
}

TEST_F(ContentRoot, WithoutContentNamesTheInstalledPlace) {
    // Both candidate folders exist here, so this also checks that a folder without
    // scenes/build.json is not taken for content.
    fs::create_directories(base_ / "usr/share/axestorm");  // there, but no scene list
    fs::create_directories(base_ / "usr/bin/data");
    const fs::path found = Assets::content_root_beside(base_ / "usr/bin/axestorm");
    EXPECT_EQ(found, base_ / "usr/share/axestorm");
    // The fault text must contain the full path, so that whoever reads it learns where content was
    // expected.
    EXPECT_NE(Assets::root_fault(found).find((base_ / "usr/share/axestorm").string()), std::string::npos);
}

TEST(ContentRootOfThisProgram, IsTheSourceContentInABuildTree) {
    // weakly_canonical brings the configured path to its resolved form before the comparison, and
    // accepts one whose last parts do not exist.
    EXPECT_EQ(Assets::installed_root(), fs::weakly_canonical(AXESTORM_DATA_DIR));
}

}  // namespace
