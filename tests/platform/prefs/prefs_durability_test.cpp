// The game never flushes preferences: a set that returned must survive the process being killed.
#include "platform/prefs/prefs_store.hpp"

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "temp_folder.hpp"

using platform::PrefsStore;

namespace {

// All runs share one file, so each child also opens what the previous kill left behind.
TEST(PrefsDurability, SetSurvivesSigkillRightAfterItReturns) {
    prefs_test::TempFolder folder;
    const auto file = folder / platform::prefs_file_name;
    constexpr int runs = 12;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE(fmt::format("run {}", run));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::log::set_echo(false);
            try {
                PrefsStore store(file);
                store.set_int(fmt::format("run.{}", run), run);
                store.set_float("last.float", static_cast<float>(run) + 0.25f);
                store.set_string("last.name", fmt::format("run {}", run));
                // Runs 2, 5, 8 and 11 delete the key of the run before, so deletes are tested as
                // well as sets.
                if (run % 3 == 2) store.delete_key(fmt::format("run.{}", run - 1));
                store.set_int("last", run);
                // SIGKILL cannot be caught, so the store's destructor never runs and nothing can
                // be saved on the way out.
                raise(SIGKILL);
            } catch (...) {
            }
            // Reached only after an exception. The normal exit fails the signal check in the
            // parent, and _exit keeps the child from going on into the rest of the tests.
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        // Opened after the child is dead and closed before the next fork, so no SQLite connection
        // is carried into a child.
        PrefsStore store(file);
        EXPECT_EQ(store.get_int("last", -1), run);
        EXPECT_EQ(store.get_float("last.float"), static_cast<float>(run) + 0.25f);
        EXPECT_EQ(store.get_string("last.name"), fmt::format("run {}", run));
        for (int earlier = 0; earlier <= run; ++earlier) {
            // For example, run.4 must exist after run 4 and be gone from run 5 on.
            const bool deleted = earlier % 3 == 1 && earlier + 1 <= run;
            EXPECT_EQ(store.has_key(fmt::format("run.{}", earlier)), !deleted) << earlier;
            if (!deleted) {
                EXPECT_EQ(store.get_int(fmt::format("run.{}", earlier), -1), earlier);
            }
        }
    }
}

}  // namespace
