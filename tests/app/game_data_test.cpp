// --game-data: the program runs on a copy of its content folder, and faults in that copy's scene
// and template files stop it with an error naming the file.
#include <fstream>
#include <functional>
#include <regex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "program_run.hpp"

using ::testing::HasSubstr;

namespace {

// Damages a throwaway copy of the content folder and runs the real program on it, checking the
// exit code and the error text. Each test starts from a full copy made by SetUp; edit goes through
// read and write to change one file, and run then points the program at the copy and at a store
// beside it. The helpers are const because they change files on disk and not the fixture, which
// lets the table of faults work on a const reference.
struct GameDataCopy : ::testing::Test {
    // Must stay the first member: data and store are built from temp.path, and members are
    // initialised in the order they are declared.
    program::TempFolder temp;
    std::filesystem::path data = temp.path / "data";
    std::filesystem::path store = temp.path / "store";

    void SetUp() override { fresh_copy(); }
    void fresh_copy() const {
        // Removing the old copy first drops the previous fault, and it is needed because copy
        // without an overwrite option throws on files that are already there.
        std::filesystem::remove_all(data);
        std::filesystem::copy(AXESTORM_DATA_DIR, data, std::filesystem::copy_options::recursive);
    }
    std::string read(const std::string& file) const {
        // A file that cannot be opened reads as an empty text, so edit then finds nothing to
        // replace and reports it.
        std::ifstream in(data / file);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void write(const std::string& file, const std::string& text) const { std::ofstream(data / file) << text; }
    // Replaces the first match of `pattern` in a data file; fails the test when there is none, so
    // a change to the shipped data cannot quietly turn a broken copy into an intact one.
    void edit(const std::string& file, const std::string& pattern, const std::string& replacement) const {
        std::string text = read(file);
        std::string edited = std::regex_replace(text, std::regex(pattern), replacement,
                                                std::regex_constants::format_first_only);
        // ASSERT_NE returns from this helper alone: the file stays as it was, and the calling test
        // goes on, already marked as failed.
        ASSERT_NE(edited, text) << file << " has no " << pattern;
        write(file, edited);
    }
    program::Run run(const std::string& arguments) const {
        return program::run("--headless --frames 3 --data-dir " + store.string() + " --game-data " + data.string() +
                            " " + arguments);
    }
};

TEST_F(GameDataCopy, AnIntactCopyRunsLikeTheInstalledData) {
    program::Run boot = run("");
    EXPECT_EQ(boot.exit_code, 0) << boot.output;
    EXPECT_THAT(boot.output, HasSubstr("Scene 'Boot' loaded"));
    program::Run level = run("--level 1");
    EXPECT_EQ(level.exit_code, 0) << level.output;
    EXPECT_THAT(level.output, HasSubstr("Scene 'GamePlay' loaded"));
}

TEST_F(GameDataCopy, ABrokenSceneOrTemplateStopsTheGameNamingTheFile) {
    struct Case {
        const char* what;
        std::function<void(const GameDataCopy&)> breaks;
        std::string arguments;  // which scene the run starts in
        std::string file;       // the file the error must name
        std::string fault;
    } cases[] = {
        {"a scene that is not JSON", [](const GameDataCopy& c) { c.write("scenes/Boot.json", R"({"objects": [)"); }, "",
         "scenes/Boot.json", "not valid JSON"},
        {"an unknown component",
         [](const GameDataCopy& c) { c.edit("scenes/GamePlay.json", R"("type": "InGameUiHandler")", R"("type": "InGameUiHandlr")"); },
         "--level 1", "scenes/GamePlay.json", "unknown component type 'InGameUiHandlr'"},
        {"a missing template",
         [](const GameDataCopy& c) { c.edit("scenes/Boot.json", "templates/AdManager\\.json", "templates/AdManagr.json"); },
         "", "scenes/Boot.json", "templates/AdManagr.json: no such file"},
        {"a template that is not JSON", [](const GameDataCopy& c) { c.write("templates/Bullet.json", "{"); }, "--level 1",
         "templates/Bullet.json", "not valid JSON"},
    };
    for (const auto& c : cases) {
        // Without a new copy the faults would add up, and a later run could stop at an earlier
        // case's file.
        fresh_copy();
        c.breaks(*this);
        program::Run r = run(c.arguments);
        EXPECT_EQ(r.exit_code, 1) << c.what << "\n" << r.output;
        // For the missing template the file named is the scene that refers to it; the template's
        // own name is part of the fault text.
        EXPECT_THAT(r.output, HasSubstr((data / c.file).string())) << c.what;
        EXPECT_THAT(r.output, HasSubstr(c.fault)) << c.what;
        EXPECT_THAT(r.output, HasSubstr("was not loaded")) << c.what;
    }
}

TEST_F(GameDataCopy, ABrokenSceneListIsNamed) {
    // The list exists and is valid JSON, so the command line is accepted and the fault comes up as
    // a content error, exit code 1 and not 2.
    write("scenes/build.json", R"({"scenes": []})");
    program::Run r = run("");
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr((data / "scenes/build.json").string() + ": needs a non-empty \"scenes\" array"));
}

TEST_F(GameDataCopy, AFolderWithoutTheGamesContentIsAUsageError) {
    std::filesystem::remove(data / "scenes" / "build.json");
    program::Run r = run("");
    EXPECT_EQ(r.exit_code, 2) << r.output;
    EXPECT_THAT(r.output, HasSubstr("--game-data: the data folder '" + data.string() + "' has no scene list"));
    // Calls program::run directly because the fixture's run would add a --game-data of its own.
    program::Run missing = program::run("--headless --frames 1 --game-data " + (temp.path / "nowhere").string());
    EXPECT_EQ(missing.exit_code, 2);
    EXPECT_THAT(missing.output, HasSubstr("'" + (temp.path / "nowhere").string() + "' does not exist"));
}

}  // namespace
