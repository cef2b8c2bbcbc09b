// A data folder or preferences file the game may not write: the stored balance and character
// still hold for the run, every refused save says so, and saving recovers once writes are allowed.
// Real file modes, checked in a child process that they apply to (see unprivileged_child.hpp).
#include "platform/prefs/prefs_store.hpp"

#include <sys/stat.h>

#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include "temp_folder.hpp"
#include "unprivileged_child.hpp"

using platform::PrefsStore;
using platform::log::Level;
using prefs_test::ChildChecks;
using prefs_test::TempFolder;

namespace {

// The store closes on return, so the tests change modes on a file that nothing holds open.
void write_saved_game(const std::filesystem::path& file) {
    PrefsStore store(file);
    store.set_int("Total_coins", 1200);
    store.set_int("Current_char", 3);
}

// Counts the lines that contain every one of the parts, in any order. A line with only some of
// them does not count.
std::size_t count_containing(const std::vector<std::string>& lines, std::initializer_list<std::string> parts) {
    std::size_t n = 0;
    for (const std::string& line : lines) {
        bool all = true;
        for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
        n += all;
    }
    return n;
}

// One way to forbid writing. The folder mode decides whether SQLite can create its side files next
// to the database, and the file mode whether the database itself can be written, so either one
// alone can block saving.
struct Lock {
    const char* name;
    mode_t folder_mode;
    mode_t file_mode;
};

const Lock locks[] = {
    {"folder read-only", 0555, 0644},
    {"file read-only", 0755, 0444},
    {"folder and file read-only", 0555, 0444},
};

TEST(PrefsReadOnly, StoredValuesHoldAndSavingRecoversOnceWritable) {
    for (const Lock& lock : locks) {
        SCOPED_TRACE(lock.name);
        // A new folder for each lock, since the run below changes both modes and the saved values.
        TempFolder folder;
        const auto file = folder / platform::prefs_file_name;
        write_saved_game(file);

        PREFS_RUN_UNPRIVILEGED(folder, [&](ChildChecks& check) {
            ::chmod(file.c_str(), lock.file_mode);
            ::chmod(folder.path().c_str(), lock.folder_mode);
            // Some users, root for one, can create files in a 0555 folder. The case would then
            // test nothing, so it is skipped. The file-only lock leaves the folder at 0755 and
            // does not need this check.
            if (lock.folder_mode == 0555 && !prefs_test::cannot_create_in(folder.path()))
                return check.skip("folder modes are not enforced here");
            // Taken before the open, so that only warnings logged from here on are counted.
            const auto seq = platform::log::last_sequence();
            PrefsStore store(file);
            check.expect(store.read_only(), "opens read-only");
            check.expect(store.get_int("Total_coins") == 1200, "stored balance is read");
            check.expect(store.get_int("Current_char") == 3, "stored character is read");
            const auto open_warnings = prefs_test::logged(seq, Level::warning);
            // The size check rules out further warnings, and the count ties the single one to this
            // file and to saving.
            check.expect(open_warnings.size() == 1 &&
                             count_containing(open_warnings, {file.string(), "will not be saved"}) == 1,
                         fmt::format("one warning at open: {}", fmt::join(open_warnings, " | ")));

            // Each refused save is a warning naming the file and the key; the value holds.
            const auto before_sets = platform::log::last_sequence();
            store.set_int("Total_coins", 1500);
            store.set_int("Levels", 2);
            const auto refusals = prefs_test::logged(before_sets, Level::warning);
            // Two keys are refused, and each must have exactly one warning of its own; one message
            // covering both would not name them separately in the count.
            check.expect(count_containing(refusals, {file.string(), "'Total_coins'"}) == 1 &&
                             count_containing(refusals, {file.string(), "'Levels'"}) == 1,
                         fmt::format("a warning per refused save: {}", fmt::join(refusals, " | ")));
            check.expect(store.failed_writes() == 2, fmt::format("failed_writes {}", store.failed_writes()));
            check.expect(store.get_int("Total_coins") == 1500 && store.get_int("Levels") == 2,
                         "refused values still read back");

            // Writable again: the next save writes everything the run set meanwhile.
            ::chmod(folder.path().c_str(), 0755);
            ::chmod(file.c_str(), 0644);
            // Only this key is set after the modes are restored, yet the 1500 and the 2 refused
            // earlier must reach the file with it.
            store.set_int("Current_char", 4);
            // The count is a running total: recovery adds no failure and does not clear the two
            // that happened.
            check.expect(store.failed_writes() == 2, fmt::format("failed_writes {}", store.failed_writes()));
            check.expect(!store.read_only(), "writable again");
            // Recovery opens the file again, and SQLite's synchronous setting belongs to the
            // connection, so it has to be applied again. 2 is SQLite's FULL level.
            check.expect(store.durability().journal_mode == "wal" && store.durability().synchronous == 2,
                         "the reopened file saves as durably as at open");
            // A second store reads from disk, where the first would answer from the values it
            // holds in memory.
            PrefsStore reopened(file);
            check.expect(reopened.get_int("Total_coins") == 1500 && reopened.get_int("Levels") == 2 &&
                             reopened.get_int("Current_char") == 4,
                         fmt::format("saved state {} {} {}", reopened.get_int("Total_coins"),
                                     reopened.get_int("Levels"), reopened.get_int("Current_char")));
        });
    }
}

// A run that found prefs.db read-only leaves -shm/-wal files as read-only as the database was;
// the next run, with the database writable again, must save.
TEST(PrefsReadOnly, StaleSideFilesFromAReadOnlyRunDoNotBlockSaving) {
    TempFolder folder;
    const auto file = folder / platform::prefs_file_name;
    write_saved_game(file);

    // The file is made read-only, opened and closed once, then made writable again, all inside the
    // child where the modes count.
    PREFS_RUN_UNPRIVILEGED(folder, [&](ChildChecks& check) {
        ::chmod(file.c_str(), 0444);
        { PrefsStore read_only_run(file); }
        const auto shm = std::filesystem::path(file.string() + "-shm");
        // The case needs a side file that exists and cannot be written. If this SQLite leaves
        // none, there is nothing to get past and the test is skipped.
        if (!std::filesystem::exists(shm) || ::access(shm.c_str(), W_OK) == 0)
            return check.skip("this SQLite leaves no read-only -shm behind");

        ::chmod(file.c_str(), 0644);
        {
            // The inner scope closes this store before the file is read again, so the 1700 below
            // comes from what was saved.
            PrefsStore store(file);
            check.expect(!store.read_only(), "the writable database opens for writing");
            store.set_int("Total_coins", 1700);
            check.expect(store.failed_writes() == 0, fmt::format("failed_writes {}", store.failed_writes()));
        }
        PrefsStore reopened(file);
        check.expect(reopened.get_int("Total_coins") == 1700,
                     fmt::format("saved balance {}", reopened.get_int("Total_coins")));
        // This key was written before the read-only run and is not set again, so it shows that the
        // old database was kept rather than replaced by a new one.
        check.expect(reopened.get_int("Current_char") == 3, "older keys kept");
    });
}

// With no file there are no stored values to serve, so the constructor throws instead of opening
// read-only.
TEST(PrefsReadOnly, UnreadableMissingFileStillThrows) {
    TempFolder folder;
    PREFS_RUN_UNPRIVILEGED(folder, [&](ChildChecks& check) {
        ::chmod(folder.path().c_str(), 0555);
        if (!prefs_test::cannot_create_in(folder.path())) return check.skip("folder modes are not enforced here");
        bool threw = false;
        try {
            PrefsStore store(folder / platform::prefs_file_name);
        } catch (const std::runtime_error& e) {
            // The message must name the preferences file; a runtime_error about something else
            // leaves the check failing.
            threw = std::string(e.what()).find(platform::prefs_file_name) != std::string::npos;
        }
        check.expect(threw, "no file and no way to create one: the caller falls back to memory");
    });
}

}  // namespace
