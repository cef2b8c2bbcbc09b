// Damaged database files and failed writes: the player's settings may be lost, never the game.
#include "platform/prefs/prefs_store.hpp"

#include <cstdio>
#include <functional>
#include <random>
#include <sstream>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/prefs/prefs_command.hpp"
#include "temp_folder.hpp"

using platform::PrefsStore;
using platform::log::Level;
using prefs_test::TempFolder;

namespace {

std::string healthy_value(int i) { return std::string(100, static_cast<char>('a' + i % 26)); }

// A real store file with enough rows to span many pages, closed (so fully checkpointed).
std::string healthy_database(const std::filesystem::path& file) {
    {
        PrefsStore store(file);
        for (int i = 0; i < 400; ++i) store.set_string(fmt::format("key.{}", i), healthy_value(i));
    }
    return prefs_test::read_file(file);
}

std::string random_bytes(std::size_t n) {
    std::mt19937 rng(1234);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(rng());
    return out;
}

// What the fresh store may keep of a damaged file.
enum class Kept {
    nothing,         // not a database of ours at all
    original_rows,   // some rows, each exactly as written
    anything,        // scribbled rows read back as whatever the noise made of them
};

struct Damage {
    const char* name;
    // Leaves a damaged file at the given path.
    std::function<void(const std::filesystem::path&)> make;
    Kept kept = Kept::nothing;
};


const Damage damages[] = {
    {"random bytes", [](const auto& f) { prefs_test::write_file(f, random_bytes(8192)); }},
    {"short text file", [](const auto& f) { prefs_test::write_file(f, "volume=3\n"); }},
    {"text file", [](const auto& f) { prefs_test::write_file(f, std::string(3000, '#') + "\nfullscreen = true\n"); }},
    {"truncated database", [](const auto& f) {
         std::string db = healthy_database(f);
         prefs_test::write_file(f, db.substr(0, db.size() / 2));
     }, Kept::original_rows},
    {"scribbled pages", [](const auto& f) {
         std::string db = healthy_database(f);
         const std::string noise = random_bytes(db.size());
         for (std::size_t i = 4096; i < db.size(); i += 4096)  // the middle of every page past the first
             db.replace(i + 1000, 200, noise.substr(i, 200));
         prefs_test::write_file(f, db);
     }, Kept::anything},
    {"table of another shape", [](const auto& f) {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('a', x'00');",
                                nullptr, nullptr, nullptr), SQLITE_OK);
         sqlite3_close(db);
     }},
};

std::vector<std::filesystem::path> moved_aside(const TempFolder& folder) {
    std::vector<std::filesystem::path> out;
    for (const std::string& name : folder.names()) {
        if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            out.push_back(folder / name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(PrefsRecovery, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        TempFolder folder;
        const auto file = folder / platform::prefs_file_name;
        damage.make(file);
        const std::string damaged = prefs_test::read_file(file);
        const auto seq = platform::log::last_sequence();

        std::size_t kept = 0;
        {
            PrefsStore store(file);  // must not throw
            const auto entries = store.entries();
            kept = entries.size();
            if (damage.kept == Kept::nothing) EXPECT_TRUE(entries.empty());
            if (damage.kept == Kept::original_rows) {
                EXPECT_GT(kept, 0u);
                for (const auto& e : entries) {
                    int i = -1;
                    ASSERT_EQ(std::sscanf(e.key.c_str(), "key.%d", &i), 1) << e.key;
                    EXPECT_EQ(e, (platform::PrefEntry{e.key, platform::PrefType::text, healthy_value(i)}));
                }
            }
            store.set_int("fresh", 1);
        }
        const auto aside = moved_aside(folder);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(prefs_test::read_file(aside[0]) == damaged);  // kept byte for byte

        const auto warnings = prefs_test::logged(seq, Level::warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(aside[0].string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(fmt::format(" {} keys", kept)), std::string::npos) << warnings[0];

        PrefsStore reopened(file);  // the fresh store is a healthy database now
        EXPECT_EQ(reopened.get_int("fresh"), 1);
        EXPECT_EQ(moved_aside(folder).size(), 1u);
    }
}

// One unreadable page costs the keys on it, not the others.
TEST(PrefsRecovery, RowsOffTheDamagedPageAreKept) {
    TempFolder folder;
    const auto file = folder / platform::prefs_file_name;
    std::string db = healthy_database(file);
    constexpr std::size_t page = 4096;
    ASSERT_EQ(static_cast<unsigned char>(db[16]) * 256 + static_cast<unsigned char>(db[17]), int(page));
    std::vector<std::size_t> table_leaves;  // b-tree page type 0x0d
    for (std::size_t at = page; at + page <= db.size(); at += page)
        if (db[at] == 0x0d) table_leaves.push_back(at);
    ASSERT_GE(table_leaves.size(), 3u);
    const std::size_t broken = table_leaves[table_leaves.size() / 2];
    const int rows_on_page = static_cast<unsigned char>(db[broken + 3]) * 256 + static_cast<unsigned char>(db[broken + 4]);
    db[broken] = static_cast<char>(0xff);  // no valid page type
    prefs_test::write_file(file, db);

    const auto seq = platform::log::last_sequence();
    PrefsStore store(file);
    const auto entries = store.entries();
    EXPECT_EQ(entries.size(), 400u - rows_on_page);
    for (const auto& e : entries) {
        int i = -1;
        ASSERT_EQ(std::sscanf(e.key.c_str(), "key.%d", &i), 1) << e.key;
        EXPECT_EQ(e, (platform::PrefEntry{e.key, platform::PrefType::text, healthy_value(i)}));
    }
    const auto warnings = prefs_test::logged(seq, Level::warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(fmt::format(" {} keys", entries.size())), std::string::npos) << warnings[0];
    EXPECT_TRUE(prefs_test::read_file(moved_aside(folder).at(0)) == db);

    PrefsStore reopened(file);  // the kept keys were saved, not only held in memory
    EXPECT_EQ(reopened.entries(), entries);
}

// Two breakages within the same second must not overwrite the first moved-aside file.
TEST(PrefsRecovery, RepeatedDamageKeepsEveryCopy) {
    TempFolder folder;
    const auto file = folder / platform::prefs_file_name;
    for (int i = 0; i < 3; ++i) {
        prefs_test::write_file(file, fmt::format("garbage number {} {}", i, std::string(600, '!')));
        PrefsStore store(file);
    }
    const auto aside = moved_aside(folder);
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& p : aside) contents.push_back(prefs_test::read_file(p).substr(0, 16));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"garbage number 0", "garbage number 1", "garbage number 2"}));
}

TEST(PrefsRecovery, EmptyFileIsAFreshDatabaseNotDamage) {
    TempFolder folder;
    const auto file = folder / platform::prefs_file_name;
    prefs_test::write_file(file, "");
    const auto seq = platform::log::last_sequence();
    PrefsStore store(file);
    store.set_int("k", 2);
    EXPECT_TRUE(moved_aside(folder).empty());
    EXPECT_TRUE(prefs_test::logged(seq, Level::warning).empty());
}

TEST(PrefsRecovery, UnusablePathThrows) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "prefs.db");  // a folder where the file should be
    EXPECT_THROW(PrefsStore(folder / "prefs.db"), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "prefs.db"));  // left alone
}

// Another process holds the write lock: the write fails, is logged, and the value still reads
// back; once the lock is gone the next save writes the whole in-memory state.
TEST(PrefsRecovery, FailedWriteIsLoggedAndValueStaysReadable) {
    TempFolder folder;
    const auto file = folder / platform::prefs_file_name;
    std::optional<PrefsStore> store(std::in_place, file);
    store->set_busy_timeout(std::chrono::milliseconds(20));
    store->set_int("volume", 3);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    const auto seq = platform::log::last_sequence();
    store->set_int("volume", 8);
    store->set_string("player name", "guest");
    EXPECT_EQ(store->failed_writes(), 2u);
    EXPECT_EQ(store->get_int("volume"), 8);
    EXPECT_EQ(store->get_string("player name"), "guest");

    const auto errors = prefs_test::logged(seq, Level::warning);  // every refused save is visible
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("'volume'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("locked"), std::string::npos) << errors[0];  // SQLite's own message
    EXPECT_NE(errors[1].find("'player name'"), std::string::npos) << errors[1];

    // The command line reports the failure through its exit code.
    std::ostringstream out, err;
    EXPECT_EQ(platform::run_prefs_command({"set", "volume", "int", "9"}, *store, out, err), 1);
    EXPECT_NE(err.str().find("volume"), std::string::npos);

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    store->set_int("difficulty", 2);
    EXPECT_EQ(store->failed_writes(), 3u);  // no new failure

    // That save wrote everything set while the lock was held, not only its own key.
    store.emplace(file);
    EXPECT_EQ(store->get_int("volume"), 9);
    EXPECT_EQ(store->get_string("player name"), "guest");
    EXPECT_EQ(store->get_int("difficulty"), 2);
}

}  // namespace
