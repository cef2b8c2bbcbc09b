/*
 * Exercises the preference store through its public calls: typed gets and sets, deletion, listing,
 * durability settings and moving. The persistence cases write through one store, let its scope
 * end, then open a second store on the same path, so what they compare has been through the file.
 * File-backed cases take their paths from scratch folders, while the in-memory cases touch no
 * disk. The last case checks how the data folder follows environment variables, which belong to
 * the whole process and are therefore put back at its end.
 */
#include "platform/prefs/prefs_store.hpp"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "temp_folder.hpp"

using platform::PrefEntry;
using platform::PrefsStore;
using platform::PrefType;
using prefs_test::TempFolder;

namespace {

class PrefsStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Must stay below `folder`: members are initialised in declaration order and this path is
    // built from it. Neither subfolder exists yet, so opening a store here has to create both.
    std::filesystem::path file = folder / "nested" / "deeper" / platform::prefs_file_name;
};

TEST_F(PrefsStoreTest, AbsentKeysGiveDefaults) {
    PrefsStore store(file);
    EXPECT_TRUE(std::filesystem::exists(file));  // parent folders were created
    EXPECT_EQ(store.file(), file);
    EXPECT_FALSE(store.has_key("volume"));
    EXPECT_EQ(store.get_int("volume"), 0);
    EXPECT_EQ(store.get_int("volume", 42), 42);
    EXPECT_EQ(store.get_float("volume"), 0.0f);
    EXPECT_EQ(store.get_float("volume", 0.75f), 0.75f);
    EXPECT_EQ(store.get_string("volume"), "");
    EXPECT_EQ(store.get_string("volume", "loud"), "loud");
    // The reads above passed defaults such as 42 and "loud"; a getter must not store the default
    // it hands back.
    EXPECT_TRUE(store.entries().empty());
}

// Keys are stored exactly as given; values of every type survive closing and reopening.
TEST_F(PrefsStoreTest, ValuesSurviveReopen) {
    const std::string long_text(200000, 'x');
    // The explicit length 3 keeps the NUL and the b; built from the literal alone, the string
    // would stop at the NUL and hold just "a".
    const std::string with_nul("a\0b", 3);
    // "Volume" and "volume" hold opposite int limits, so a store that ignored case would lose one
    // of them. The empty key and the empty text must come back as real entries, not as absent
    // ones.
    const std::vector<PrefEntry> written = {
        {"", PrefType::integer, 5},
        {"'; DROP TABLE prefs; --", PrefType::text, std::string("still here")},
        {"Volume", PrefType::integer, std::numeric_limits<int>::min()},
        {"volume", PrefType::integer, std::numeric_limits<int>::max()},
        {"with nul", PrefType::text, with_nul},
        {"with space", PrefType::floating, 0.1f},
        {"ζ.名前", PrefType::text, std::string("fjørd ⚔")},
        {"ζ.empty", PrefType::text, std::string()},
        {"ζ.long", PrefType::text, long_text},
    };
    {
        PrefsStore store(file);
        for (const PrefEntry& e : written) {
            // One of the three get_if calls matches each entry, so the variant's type picks the
            // setter. The entry's PrefType is not passed on; the later comparison with entries()
            // checks that the store worked it out itself.
            if (auto i = std::get_if<int>(&e.value)) store.set_int(e.key, *i);
            if (auto f = std::get_if<float>(&e.value)) store.set_float(e.key, *f);
            if (auto s = std::get_if<std::string>(&e.value)) store.set_string(e.key, *s);
        }
        EXPECT_EQ(store.failed_writes(), 0u);
    }
    PrefsStore reopened(file);
    std::vector<PrefEntry> expected = written;
    // entries() is expected in byte order of the keys. std::string compares bytes as unsigned, so
    // "ζ.名前", listed before "ζ.empty" and "ζ.long" above, sorts after both.
    std::sort(expected.begin(), expected.end(),
              [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    EXPECT_EQ(reopened.entries(), expected);
    EXPECT_EQ(reopened.get_int("Volume"), std::numeric_limits<int>::min());
    EXPECT_EQ(reopened.get_int("volume"), std::numeric_limits<int>::max());
    EXPECT_EQ(reopened.get_string("with nul"), with_nul);
    EXPECT_EQ(reopened.get_string("ζ.名前"), "fjørd ⚔");
    EXPECT_FALSE(reopened.has_key("VOLUME"));
}

TEST_F(PrefsStoreTest, FloatsReadBackBitIdentical) {
    using limits = std::numeric_limits<float>;
    // 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already 16777216 before
    // it is stored. The array itself is the reference, so such rounding does not matter.
    const float values[] = {0.1f, 1.0f / 3.0f, -0.0f, 0.0f, limits::denorm_min(), limits::min(),
                            limits::max(), limits::lowest(), limits::epsilon(), limits::infinity(),
                            -limits::infinity(), limits::quiet_NaN(),
                            std::bit_cast<float>(std::uint32_t{0xffc01234}),  // NaN with a payload
                            16777217.0f, 123456.789f};
    {
        PrefsStore store(file);
        for (std::size_t i = 0; i < std::size(values); ++i) store.set_float(fmt::format("f{}", i), values[i]);
    }
    PrefsStore reopened(file);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(fmt::format("value {} ({:#010x})", values[i], std::bit_cast<std::uint32_t>(values[i])));
        // 99 is not among the values, so a key that was lost or has the wrong type cannot pass as
        // a correct read.
        const float back = reopened.get_float(fmt::format("f{}", i), 99.0f);
        // Compares bits because == would take 0.0 for -0.0 and would reject a NaN that came back
        // intact.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(values[i]));
    }
}

// A typed getter only reads a key of its own type; otherwise it gives the default.
TEST_F(PrefsStoreTest, TypeMismatchGivesDefault) {
    for (bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "after reopen" : "same run");
        // A new folder for each pass, so the second cannot find keys left by the first. It is
        // declared before the store, which is therefore destroyed first, before the folder is
        // removed.
        TempFolder local;
        std::optional<PrefsStore> store(std::in_place, local / "p.db");
        store->set_int("i", 7);
        store->set_float("f", 2.5f);
        // Text that would parse as a number: get_int and get_float must still give -1 for it
        // rather than convert it.
        store->set_string("s", "12");
        // emplace destroys the held store before it constructs the new one, so the two are never
        // open on the file together.
        if (reopen) store.emplace(local / "p.db");

        EXPECT_EQ(store->get_int("i", -1), 7);
        EXPECT_EQ(store->get_float("i", -1.0f), -1.0f);
        EXPECT_EQ(store->get_string("i", "d"), "d");
        EXPECT_EQ(store->get_int("f", -1), -1);
        EXPECT_EQ(store->get_float("f", -1.0f), 2.5f);
        EXPECT_EQ(store->get_string("f", "d"), "d");
        EXPECT_EQ(store->get_int("s", -1), -1);
        EXPECT_EQ(store->get_float("s", -1.0f), -1.0f);
        EXPECT_EQ(store->get_string("s", "d"), "12");
        EXPECT_TRUE(store->has_key("i") && store->has_key("f") && store->has_key("s"));
    }
}

TEST_F(PrefsStoreTest, SetReplacesValueAndType) {
    {
        PrefsStore store(file);
        store.set_int("difficulty", 1);
        store.set_int("difficulty", 3);
        store.set_string("difficulty", "hard");
        // The key now holds text, so the int getter falls back to -1 instead of finding the
        // earlier 3.
        EXPECT_EQ(store.get_int("difficulty", -1), -1);
        EXPECT_EQ(store.get_string("difficulty"), "hard");
    }
    PrefsStore reopened(file);
    // A single entry shows that changing the type replaced the old value and left no integer
    // beside the text.
    EXPECT_EQ(reopened.entries(), (std::vector<PrefEntry>{{"difficulty", PrefType::text, std::string("hard")}}));
}

TEST_F(PrefsStoreTest, DeletesPersist) {
    {
        PrefsStore store(file);
        store.set_int("a", 1);
        store.set_int("b", 2);
        store.set_int("c", 3);
        store.delete_key("b");
        store.delete_key("missing");  // no-op
        EXPECT_FALSE(store.has_key("b"));
    }
    {
        PrefsStore store(file);
        EXPECT_EQ(store.entries(), (std::vector<PrefEntry>{{"a", PrefType::integer, 1}, {"c", PrefType::integer, 3}}));
        store.delete_all();
        EXPECT_TRUE(store.entries().empty());
        EXPECT_EQ(store.get_int("a", -1), -1);
        store.set_int("after", 9);  // the store still works after a reset
    }
    // Finding just "after" shows that both the reset and the write that followed it on the same
    // store reached the file.
    PrefsStore store(file);
    EXPECT_EQ(store.entries(), (std::vector<PrefEntry>{{"after", PrefType::integer, 9}}));
}

// A set that returned must survive a power loss: WAL with synchronous=FULL on the live connection.
TEST_F(PrefsStoreTest, OpenedStoreSavesWithWalAndFullSync) {
    PrefsStore store(file);
    // In SQLite the synchronous level belongs to a connection and is not kept in the file, so it
    // has to be asked of the open store itself.
    const PrefsStore::Durability d = store.durability();
    EXPECT_EQ(d.journal_mode, "wal");
    EXPECT_EQ(d.synchronous, 2);  // FULL
    EXPECT_EQ(PrefsStore::in_memory().durability().synchronous, -1);
}

TEST(PrefsStoreMemory, BehavesLikeAStoreWithoutAFile) {
    PrefsStore store = PrefsStore::in_memory();
    EXPECT_TRUE(store.file().empty());
    store.set_float("x", 1.5f);
    store.set_string("b", "B");
    EXPECT_EQ(store.get_float("x"), 1.5f);
    // "x" was set first, yet "b" is listed first: the order is by key, not by insertion.
    EXPECT_EQ(store.entries(), (std::vector<PrefEntry>{{"b", PrefType::text, std::string("B")},
                                                       {"x", PrefType::floating, 1.5f}}));
    // With no file to reload from, the moved-to store can answer only if the contents came along
    // with the move.
    PrefsStore moved = std::move(store);
    EXPECT_EQ(moved.get_string("b"), "B");
    moved.delete_all();
    EXPECT_FALSE(moved.has_key("x"));
    EXPECT_EQ(moved.failed_writes(), 0u);
}

TEST(PrefsDataDir, FollowsXdgThenHome) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
        const char* v = std::getenv(name);
        // Copies the text because a later setenv may invalidate the pointer from getenv. nullopt
        // records a variable that was unset, which differs from one set to an empty string.
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/srv/data", "/home/player", "/srv/data/axestorm"},
        {nullptr, "/home/player", "/home/player/.local/share/axestorm"},
        {"", "/home/player", "/home/player/.local/share/axestorm"},
        {"relative/dir", "/home/player", "/home/player/.local/share/axestorm"},  // must be absolute
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1); else unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(platform::default_data_dir(), std::filesystem::path(c.expected));
    }
    // The checks above are EXPECTs, which do not leave the function, so a failed case still
    // reaches this restore.
    for (const Saved& s : saved) {
        if (s.value) setenv(s.name, s.value->c_str(), 1); else unsetenv(s.name);
    }
}

}  // namespace
