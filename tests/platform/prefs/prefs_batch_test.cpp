// One game step's saves land together: completing a level writes "Levels" and "Total_coins", and
// no reader (nor a kill) may ever see one without the other. Sets outside a step still commit
// before they return.
#include "platform/prefs/prefs_store.hpp"

#include <csignal>
#include <functional>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/runtime/engine.hpp"
#include "temp_folder.hpp"

using platform::PrefsStore;
using prefs_test::TempFolder;

namespace {

// A second connection to the same file, as another process would see it.
class Reader {
public:
    explicit Reader(const std::filesystem::path& file) { sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr); }
    ~Reader() { sqlite3_close(db_); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // The stored int of `key`, or nullopt when the file has no such row.
    std::optional<int> get(const char* key) const {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
        std::optional<int> out;
        if (sqlite3_step(stmt) == SQLITE_ROW) out = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return out;
    }
    int exec(const char* sql) const { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

class PrefsBatchTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path file = folder / platform::prefs_file_name;
    PrefsStore store{file};
    Reader reader{file};
};

TEST_F(PrefsBatchTest, StepCommitsAllItsKeysAtItsOutermostEnd) {
    store.set_int("Levels", 1);  // outside a step: on disk at once
    EXPECT_EQ(reader.get("Levels"), 1);
    {
        PrefsStore::Batch step(store);
        store.set_int("Levels", 2);
        {
            PrefsStore::Batch nested(store);
            store.set_int("Total_coins", 800);
        }
        store.delete_key("reward");
        EXPECT_EQ(store.get_int("Levels"), 2);  // the game reads its own writes at once
        EXPECT_EQ(store.get_int("Total_coins"), 800);
        EXPECT_EQ(reader.get("Levels"), 1);  // the nested end committed nothing
        EXPECT_EQ(reader.get("Total_coins"), std::nullopt);
    }
    EXPECT_EQ(reader.get("Levels"), 2);
    EXPECT_EQ(reader.get("Total_coins"), 800);
    EXPECT_EQ(store.failed_writes(), 0u);

    store.begin_batch();  // the unscoped form pairs the same way
    store.set_int("Total_coins", 900);
    EXPECT_EQ(reader.get("Total_coins"), 800);
    store.end_batch();
    EXPECT_EQ(reader.get("Total_coins"), 900);
}

// A step that writes nothing takes no lock: another process may write meanwhile.
TEST_F(PrefsBatchTest, StepThatWritesNothingHoldsNoLock) {
    PrefsStore::Batch step(store);
    EXPECT_EQ(store.get_int("Levels"), 0);
    EXPECT_EQ(reader.exec("BEGIN IMMEDIATE; INSERT INTO prefs VALUES('other', 1, 5); COMMIT;"), SQLITE_OK);
}

// The game killed between the two sets of one step: the next run sees neither.
TEST(PrefsBatch, KillInsideAStepKeepsNeitherKey) {
    TempFolder folder;
    const auto file = folder / platform::prefs_file_name;
    { PrefsStore(file).set_int("Levels", 1); }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::log::set_echo(false);
        try {
            PrefsStore store(file);
            PrefsStore::Batch step(store);
            store.set_int("Levels", 2);
            raise(SIGKILL);
        } catch (...) {
        }
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    PrefsStore store(file);
    EXPECT_EQ(store.get_int("Levels"), 1);
}

// An engine saving to a store on disk, and a second connection watching the file.
class EngineStepTest : public ::testing::Test {
protected:
    static PrefsStore& open_store(platform::Engine& engine, const std::filesystem::path& file) {
        engine.set_prefs(std::make_unique<PrefsStore>(file));
        return engine.prefs();
    }
    TempFolder folder;
    const std::filesystem::path file = folder / platform::prefs_file_name;
    platform::Engine engine;
    PrefsStore& prefs = open_store(engine, file);
    Reader reader{file};
};

// Every guarded call (hooks, messages, buttons, delayed calls) is one step, even one that throws:
// what it wrote before the throw reads back in memory, so it is saved too.
TEST_F(EngineStepTest, EachGuardedCallIsOneStep) {
    std::optional<int> levels_seen_mid_step = -1;
    engine.guarded(nullptr, "level complete", [&] {
        prefs.set_int("Levels", 2);
        engine.guarded(nullptr, "nested message", [&] { prefs.set_int("Total_coins", 850); });
        levels_seen_mid_step = reader.get("Levels");
    });
    EXPECT_EQ(levels_seen_mid_step, std::nullopt);
    EXPECT_EQ(reader.get("Levels"), 2);
    EXPECT_EQ(reader.get("Total_coins"), 850);

    EXPECT_FALSE(engine.guarded(nullptr, "failing hook", [&] {
        prefs.set_int("reward", 1);
        throw std::runtime_error("boom");
    }));
    EXPECT_EQ(reader.get("reward"), 1);

    prefs.set_int("Current_char", 2);  // outside any step (scenario runner, `prefs set`)
    EXPECT_EQ(reader.get("Current_char"), 2);
}

}  // namespace

namespace {

// A level end reached from a frame hook rather than through the guard (an enable hook, a
// sequence step, an update): it writes "Levels", then looks at the file, then pays.
class CompletesTheLevel : public platform::Component {
public:
    std::function<void()> body;
    void update() override { body(); }
};

TEST_F(EngineStepTest, EachFrameSavesItsStepsTogether) {
    std::optional<int> levels_seen_mid_frame = -1;
    auto& level = engine.create_object("Level").add_component<CompletesTheLevel>();
    level.body = [&] {
        prefs.set_int("Levels", 2);
        levels_seen_mid_frame = reader.get("Levels");
        prefs.set_int("Total_coins", 850);
        level.body = [] {};
    };
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(levels_seen_mid_frame, std::nullopt);
    EXPECT_EQ(reader.get("Levels"), 2);
    EXPECT_EQ(reader.get("Total_coins"), 850);
}

}  // namespace

namespace {

// The frame keeps its store open for its steps' saves, so the store cannot be swapped under it.
TEST_F(EngineStepTest, TheStoreCannotBeReplacedDuringAFrame) {
    bool refused = false;
    auto& level = engine.create_object("Level").add_component<CompletesTheLevel>();
    level.body = [&] {
        prefs.set_int("Levels", 2);
        try {
            engine.set_prefs(std::make_unique<PrefsStore>(PrefsStore::in_memory()));
        } catch (const std::logic_error&) {
            refused = true;
        }
        level.body = [] {};
    };
    engine.frame(1.0 / 60.0);
    EXPECT_TRUE(refused);
    EXPECT_EQ(&engine.prefs(), &prefs);
    EXPECT_EQ(reader.get("Levels"), 2);
}

}  // namespace
