/*
 * Checks how the level selection panel maps the stored "Levels" number to which buttons show. Each
 * test builds a closed panel with a pair of objects per level, one playable and one locked, writes
 * the store where it needs to, then opens the panel, since the refresh is expected at that moment.
 * The shared count then walks levels 1 to 5 and demands that the playable ones form one unbroken
 * run from level 1.
 */
#include "game/menus/LevelSelection.hpp"
#include "menu_stage.hpp"

using namespace platform;

namespace {

constexpr int buttons = 6;  // element 0 and levels 1 to 5

struct LevelSelectionTest : menu_test::MenuTest {
    GameObject* panel = nullptr;
    std::vector<GameObject*> unlock, locked;

    // The panel starts closed; element 0 of both arrays is left on, as the scene may have it.
    void make_panel(int locked_count = buttons) {
        // Created inactive so that both arrays are filled before the first opening reads them; the
        // tests open it themselves.
        panel = &object("LevelSelection", nullptr, false);
        auto& selection = panel->add_component<LevelSelection>();
        for (int n = 0; n < buttons; ++n) {
            unlock.push_back(&object("Level" + std::to_string(n), panel));
            selection.UnlockButtons.emplace_back(unlock.back());
        }
        for (int n = 0; n < locked_count; ++n) {
            locked.push_back(&object("Locked" + std::to_string(n), panel));
            selection.LockedButtons.emplace_back(locked.back());
        }
    }
    // How many levels show their playable button (and check each pair shows exactly one).
    int playable() const {
        int count = 0;
        for (int n = 1; n < buttons; ++n) {
            // Reads both arrays at every level, so it needs the full set of locked objects: a
            // panel made with fewer must not be counted this way.
            EXPECT_NE(unlock[n]->active_self(), locked[n]->active_self()) << "level " << n;
            if (unlock[n]->active_self()) {
                EXPECT_EQ(count, n - 1) << "playable levels run from 1 without a gap";
                ++count;
            }
        }
        return count;
    }
};

TEST_F(LevelSelectionTest, FreshStoreUnlocksLevelOneOnly) {
    make_panel();
    panel->set_active(true);
    EXPECT_EQ(prefs().get_int("Levels", -1), 1);
    EXPECT_EQ(playable(), 1);
}

struct LockCase {
    int levels;
    int playable;
};

class LevelLocking : public LevelSelectionTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LevelLocking, LevelsUpToTheStoredOneArePlayable) {
    prefs().set_int("Levels", GetParam().levels);
    make_panel();
    panel->set_active(true);
    EXPECT_EQ(playable(), GetParam().playable);
    EXPECT_TRUE(unlock[0]->active_self() && locked[0]->active_self()) << "element 0 belongs to no level";
    EXPECT_EQ(prefs().get_int("Levels"), GetParam().levels) << "an existing value is never rewritten";
}

// Levels 3 and 5 map directly, 6 and 40 stop at the five levels there are, and 0 and -2 leave
// every level locked. The stored 0 must also stay 0, which tells an existing zero from a missing
// key.
INSTANTIATE_TEST_SUITE_P(StoredLevels, LevelLocking,
                         ::testing::Values(LockCase{3, 3}, LockCase{buttons - 1, buttons - 1}, LockCase{buttons, buttons - 1},
                                           LockCase{40, buttons - 1}, LockCase{0, 0}, LockCase{-2, 0}));

TEST_F(LevelSelectionTest, ReopeningRefreshesFromTheStore) {
    make_panel();
    panel->set_active(true);
    panel->set_active(false);
    prefs().set_int("Levels", 2);  // a level completed meanwhile
    panel->set_active(true);
    EXPECT_EQ(playable(), 2);
}

TEST_F(LevelSelectionTest, ShortLockedArrayIsReportedNotACrash) {
    prefs().set_int("Levels", 1);
    make_panel(3);
    panel->set_active(true);
    // Three locked objects fill indexes 0 to 2, so level 3 is the first without a partner. Level 1
    // is on and level 2 off by then, as the stored 1 asks.
    EXPECT_EQ(error_count("LockedButtons[3] does not exist"), 1u);
    EXPECT_TRUE(unlock[1]->active_self());
    EXPECT_FALSE(unlock[2]->active_self()) << "levels before the fault are still set";
}

}  // namespace
