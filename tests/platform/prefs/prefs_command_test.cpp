/*
 * Each test feeds argument lists to the prefs command and checks three things together: the exit
 * code, what went to the output and error streams, and what the store holds afterwards. The exit
 * code is 0 for success, 1 for a key that is not there and 2 for a command line that is refused.
 * Tests fill or inspect the store directly, so a fault in one subcommand does not hide behind
 * another.
 */
#include "platform/prefs/prefs_command.hpp"

#include <sstream>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

using platform::PrefsStore;

namespace {

class PrefsCommandTest : public ::testing::Test {
protected:
    // Held in memory and built anew with the fixture, so no test sees another's keys or touches a
    // file.
    PrefsStore store = PrefsStore::in_memory();
    std::ostringstream out, err;

    // Both streams are emptied first, so a check after a run sees only that run's text. The text
    // stays until the next run.
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return platform::run_prefs_command(args, store, out, err);
    }
};

TEST_F(PrefsCommandTest, DumpListsSortedKeysWithTypes) {
    store.set_string("player.name", "red shield");
    store.set_float("audio.volume", 0.5f);
    store.set_float("camera.zoom", 4.0f);
    // A float prints as the shortest text that names it: 0.1, not the longer digits it would show
    // once widened to double. In the same way 4.0 prints as 4.
    store.set_float("camera.fov", 0.1f);
    store.set_int("lives", -3);
    // An empty value still gets its line, which ends in the space after the type.
    store.set_string("empty", "");
    EXPECT_EQ(run({"dump"}), 0);
    EXPECT_EQ(out.str(),
              "audio.volume float 0.5\n"
              "camera.fov float 0.1\n"
              "camera.zoom float 4\n"
              "empty string \n"
              "lives int -3\n"
              "player.name string red shield\n");
    EXPECT_EQ(err.str(), "");

    store.delete_all();
    EXPECT_EQ(run({"dump"}), 0);
    EXPECT_EQ(out.str(), "");
}

// One line per key, whatever bytes a stored key or value holds; ordinary ones print as they are.
TEST_F(PrefsCommandTest, DumpEscapesWhatCouldForgeOrHideALine) {
    struct Case {
        std::string key;
        std::string value;
        std::string line;
    };
    // Spaces separate the fields of a line, so a space in a key is written as \x20, while a value
    // comes last and keeps its spaces. Without that, the first key would print as a line of its
    // own reading "lives int 99". Backslashes are doubled so that an escape cannot be confused
    // with stored text. The strings holding a NUL are given a length, since a plain literal would
    // end at it.
    const Case cases[] = {
        {"forged\nlives int 99", "x", "forged\\nlives\\x20int\\x2099 string x\n"},
        {"back\\slash", "C:\\dir\\", "back\\\\slash string C:\\\\dir\\\\\n"},
        {"tab\tkey", "one\r\ntwo", "tab\\tkey string one\\r\\ntwo\n"},
        {"player name", "red shield", "player\\x20name string red shield\n"},
        {"bell\x07", "\x1b[31mred", "bell\\x07 string \\x1b[31mred\n"},
        {std::string("nul\0", 4), std::string("a\0b", 3), "nul\\x00 string a\\x00b\n"},
        {"bad\xff", "c1\xc2\x85 del\x7f", "bad\\xff string c1\\xc2\\x85 del\\x7f\n"},
        {"\xe2\x82", "cut", "\\xe2\\x82 string cut\n"},  // a UTF-8 sequence cut short
        {"ζ.名前", "fjørd ⚔", "ζ.名前 string fjørd ⚔\n"},
        {"", "empty key", " string empty key\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // With the previous case gone, the whole dump must equal this one line.
        store.delete_all();
        store.set_string(c.key, c.value);
        EXPECT_EQ(run({"dump"}), 0);
        EXPECT_EQ(out.str(), c.line);
    }
}

TEST_F(PrefsCommandTest, GetPrintsValueOrFails) {
    store.set_int("lives", 3);
    store.set_float("zoom", 1.25f);
    store.set_string("name", "guest");
    EXPECT_EQ(run({"get", "lives"}), 0);
    EXPECT_EQ(out.str(), "3\n");
    EXPECT_EQ(run({"get", "zoom"}), 0);
    EXPECT_EQ(out.str(), "1.25\n");
    EXPECT_EQ(run({"get", "name"}), 0);
    EXPECT_EQ(out.str(), "guest\n");

    // A missing key is exit code 1, apart from the 2 of a malformed command, and leaves the output
    // empty so a script cannot take the message for a value.
    EXPECT_EQ(run({"get", "Lives"}), 1);  // keys are case-sensitive
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("'Lives'"), std::string::npos) << err.str();
}

TEST_F(PrefsCommandTest, SetStoresParsedValues) {
    // The lowest 32-bit int; one less is refused in SetRejectsBadInput.
    EXPECT_EQ(run({"set", "lives", "int", "-2147483648"}), 0);
    EXPECT_EQ(run({"set", "zoom", "float", "1e-3"}), 0);
    EXPECT_EQ(run({"set", "name", "string", "12x"}), 0);
    EXPECT_EQ(run({"set", "blank", "string", ""}), 0);
    EXPECT_EQ(store.get_int("lives"), -2147483648);
    EXPECT_EQ(store.get_float("zoom"), 0.001f);
    EXPECT_EQ(store.get_string("name"), "12x");
    // Asks for the key itself, because an empty value alone would not tell a stored blank from a
    // missing key.
    EXPECT_TRUE(store.has_key("blank"));
    EXPECT_EQ(run({"set", "lives", "string", "many"}), 0);  // a set may change the type
    EXPECT_EQ(run({"dump"}), 0);
    EXPECT_EQ(out.str(), "blank string \nlives string many\nname string 12x\nzoom float 0.001\n");
}

TEST_F(PrefsCommandTest, SetRejectsBadInput) {
    struct Case {
        std::vector<std::string> args;
        std::string named;  // must appear in the error
    };
    // The two int limits are each passed by one. Text that is only partly a number, such as 12x,
    // 5.0 or 1.5f, is refused whole rather than cut at the first bad character, and nan and -inf
    // are refused although they name float values.
    const Case cases[] = {
        {{"set", "k", "int", "12x"}, "'12x'"},
        {{"set", "k", "int", "2147483648"}, "out of range"},
        {{"set", "k", "int", "-2147483649"}, "out of range"},
        {{"set", "k", "int", "5.0"}, "'5.0'"},
        {{"set", "k", "int", " 5"}, "' 5'"},
        {{"set", "k", "int", ""}, "''"},
        {{"set", "k", "float", "abc"}, "'abc'"},
        {{"set", "k", "float", "1.5f"}, "'1.5f'"},
        {{"set", "k", "float", "1e999"}, "out of range"},
        {{"set", "k", "float", "nan"}, "finite"},
        {{"set", "k", "float", "-inf"}, "finite"},
        {{"set", "k", "double", "1"}, "TYPE 'double'"},
        {{"set", "k", "Int", "1"}, "TYPE 'Int'"},
        {{"set", "k", "int"}, "KEY TYPE VALUE"},
        {{"set", "k", "int", "1", "2"}, "KEY TYPE VALUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{}", fmt::join(c.args, " ")));
        EXPECT_EQ(run(c.args), 2);
        EXPECT_NE(err.str().find(c.named), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
        // No case may leave anything behind, so k stays absent through the whole loop.
        EXPECT_FALSE(store.has_key("k"));
    }
}

TEST_F(PrefsCommandTest, SetRefusesEmptyKeysAndControlCharacters) {
    const std::string keys[] = {"", "a\nb", "tab\t", "cr\r", "esc\x1b[2J", "del\x7f", "c1\xc2\x85",
                                std::string("nul\0", 4)};
    for (const std::string& key : keys) {
        SCOPED_TRACE(testing::PrintToString(key));
        EXPECT_EQ(run({"set", key, "int", "1"}), 2);
        EXPECT_NE(err.str().find("KEY"), std::string::npos) << err.str();
        // The first newline in the error must be the one before the usage text. A key such as
        // "a\nb" echoed raw would put a newline earlier and fail here.
        EXPECT_EQ(err.str().find('\n'), err.str().find("\nusage")) << "the key is echoed escaped";
    }
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(run({"set", "player name", "string", "ζ ok"}), 0);  // spaces and UTF-8 are fine
    EXPECT_EQ(store.get_string("player name"), "ζ ok");
}

TEST_F(PrefsCommandTest, ResetDeletesEverything) {
    store.set_int("a", 1);
    store.set_string("b", "x");
    EXPECT_EQ(run({"reset"}), 0);
    EXPECT_TRUE(store.entries().empty());
}

TEST_F(PrefsCommandTest, UsageErrors) {
    // Gives the bad reset below something to destroy.
    store.set_int("a", 1);
    const std::vector<std::vector<std::string>> cases = {
        {}, {"frobnicate"}, {"DUMP"}, {"get"}, {"get", "a", "b"}, {"dump", "extra"}, {"reset", "now"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(fmt::format("'{}'", fmt::join(args, " ")));
        EXPECT_EQ(run(args), 2);
        EXPECT_NE(err.str().find("usage: axestorm prefs"), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    // The error stream still holds the last case, "reset now".
    EXPECT_NE(err.str().find("reset"), std::string::npos);
    EXPECT_EQ(store.get_int("a"), 1);  // nothing was reset by a bad command
}

}  // namespace
