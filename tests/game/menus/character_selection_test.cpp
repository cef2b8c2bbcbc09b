/*
 * Checks how the character selection panel opens, browses, buys and confirms, by comparing what is
 * on show with the stored preferences and the game data. The fixture's constructor writes default
 * preferences and builds the objects that live outside the panel. A test then overrides the
 * preferences it cares about and calls open(), which builds the panel on first use and activates
 * it. After that it presses buttons through the component and reads the result with shown(), while
 * two store() snapshots around an action prove that nothing was saved.
 */
#include "game/menus/CharacterSelection.hpp"
#include "game/menus/coins_info.hpp"
#include "game/menus/locked_unlocked.hpp"
#include "menu_stage.hpp"
#include "platform/ui/text.hpp"

using namespace platform;

namespace {

constexpr int slots = 5;  // slot 0 and characters 1 to 4

// The objects of one slot, kept so tests can read each active flag directly. The info and model
// objects are children of the panel; the two ownership objects are children of info.
struct Element {
    GameObject* info = nullptr;
    GameObject* model = nullptr;
    GameObject* locked = nullptr;
    GameObject* unlocked = nullptr;
};

struct CharacterSelectionTest : menu_test::MenuTest {
    GameObject* panel = nullptr;
    GameObject* not_enough = nullptr;
    GameObject* loading = nullptr;
    CharacterSelection* selection = nullptr;
    coins_info* coins = nullptr;
    ui::Text* price = nullptr;
    // Indexed by character number, slot 0 included. Empty until open() has built the panel.
    std::vector<Element> elements;

    CharacterSelectionTest() {
        // Defaults: character 1 is selected and owned. The ownership key holds the character's own
        // number, not a flag, so character 3 is owned through unlocked_chars3 = 3.
        prefs().set_int("Current_char", 1);
        prefs().set_int("unlocked_chars1", 1);
        not_enough = &object("NotEnoughCoins", nullptr, false);
        loading = &object("Loading", nullptr, false);
        // Kept inactive until coin_text is set, because activating the label makes it write the
        // stored balance into that text.
        auto& label = object("Coins", nullptr, false);
        coins = &label.add_component<coins_info>();
        coins->coin_text = &label.add_component<ui::Text>();
        label.set_active(true);
        // The parent matters: the price label tests expect the path 'Shop/Price' in the logged
        // error.
        auto& price_object = object("Price", &object("Shop"));
        price = &price_object.add_component<ui::Text>();
        price->text = "300";
    }

    // The panel as the scene has it, closed: per character an information element with its
    // ownership marker, and a model.
    void make_panel() {
        // Created inactive so that the lists and panels are filled in before the component first
        // becomes active.
        panel = &object("CharacterSelection", nullptr, false);
        selection = &panel->add_component<CharacterSelection>();
        selection->NotEnoughCoinsPanel = not_enough;
        selection->loading_panal = loading;
        for (int n = 0; n < slots; ++n) {
            Element e;
            e.info = &object("Char" + std::to_string(n), panel);
            e.model = &object("Model" + std::to_string(n), panel);
            auto& marker = e.info->add_component<locked_unlocked>();
            marker.CHar_number = n;
            marker.Locked = e.locked = &object("Locked", e.info);
            marker.Unlocked = e.unlocked = &object("Unlocked", e.info);
            // Both lists and elements grow in the same order, so index n means the same character
            // in all three.
            selection->Chars.emplace_back(e.info);
            selection->Player_chars_models.emplace_back(e.model);
            elements.push_back(e);
        }
    }
    // Write the preferences the panel should open with before this call. The panel is built once;
    // a later call only activates it again.
    void open() {
        if (!panel) make_panel();
        panel->set_active(true);
        frames();
    }
    // The one character whose element and model are on, or -1 (and a failure) otherwise.
    int shown() const {
        // With nothing on show the result is -1 and no check fails, which the confirming test
        // relies on. With two on show a check fails and the higher slot is returned.
        int found = -1;
        for (int n = 0; n < slots; ++n) {
            // Compared before the skip below, so a model left on without its element is caught
            // too. active_self() is the object's own flag, so closing the panel is not enough to
            // clear it.
            EXPECT_EQ(elements[n].info->active_self(), elements[n].model->active_self()) << "slot " << n;
            if (!elements[n].info->active_self()) continue;
            EXPECT_EQ(found, -1) << "two characters on show";
            found = n;
        }
        return found;
    }
    // A copy of all entries; comparing two copies catches a key that was added, changed or
    // removed.
    std::vector<PrefEntry> store() { return engine.prefs().entries(); }
};

TEST_F(CharacterSelectionTest, OpensOnTheStoredCharacter) {
    prefs().set_int("Current_char", 3);
    open();
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(selection->current_character(), 3);
}

// Removes the key the constructor wrote. A missing key leads to slot 0, unlike an out-of-range
// number, which falls back to character 1.
TEST_F(CharacterSelectionTest, MissingKeyShowsSlotZero) {
    prefs().delete_key("Current_char");
    open();
    EXPECT_EQ(shown(), 0);
}

class StoredOutOfRange : public CharacterSelectionTest, public ::testing::WithParamInterface<int> {};

TEST_P(StoredOutOfRange, IsReportedWithItsValueAndCharacterOneIsShown) {
    prefs().set_int("Current_char", GetParam());
    open();
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(selection->current_character(), 1) << "browsing and buying go on from character 1";
    EXPECT_GE(error_count("Stored Current_char " + std::to_string(GetParam()) + " is not a character"), 1u);
    EXPECT_EQ(prefs().get_int("Current_char"), GetParam()) << "only what is shown changes";
}

// Valid slots are 0 to 4, so 5 is the first number past the end, 12 lies well beyond it and -1 is
// just below the start.
INSTANTIATE_TEST_SUITE_P(Values, StoredOutOfRange, ::testing::Values(slots, 12, -1));

TEST_F(CharacterSelectionTest, ClosingHidesEveryCharacter) {
    open();
    panel->set_active(false);
    for (const Element& e : elements) {
        EXPECT_FALSE(e.info->active_self());
        EXPECT_FALSE(e.model->active_self());
    }
}

struct BrowseCase {
    int from;
    int steps;  // positive: next, negative: previous
    int to;
};

class Browsing : public CharacterSelectionTest, public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(Browsing, WrapsOverCharactersOneToLastWithoutSlotZeroAndSavesNothing) {
    prefs().set_int("Current_char", GetParam().from);
    open();
    const auto before = store();
    for (int i = 0; i < std::abs(GetParam().steps); ++i) {
        if (GetParam().steps > 0) engine.call_method(*selection, "next_btn_press");
        else engine.call_method(*selection, "prev_btn_press");
        // Checked after each step, since a pass through slot 0 could still end on the right
        // character.
        EXPECT_NE(shown(), 0);
    }
    EXPECT_EQ(shown(), GetParam().to);
    EXPECT_EQ(store(), before);
}

// The ring has four characters, so 8 steps from 3 are two full laps and end on 3 again. Slot 0 is
// only a starting point: next leads to 1, previous to 4.
INSTANTIATE_TEST_SUITE_P(Steps, Browsing,
                         ::testing::Values(BrowseCase{1, 1, 2}, BrowseCase{4, 1, 1}, BrowseCase{1, -1, 4},
                                           BrowseCase{2, -1, 1}, BrowseCase{3, 8, 3}, BrowseCase{0, 1, 1},
                                           BrowseCase{0, -1, 4}));

TEST_F(CharacterSelectionTest, NextWithANumberDoesNothing) {
    prefs().set_int("Current_char", 2);
    open();
    engine.call_method(*selection, "next_btn_press", Value(3));
    EXPECT_EQ(shown(), 2);
}

TEST_F(CharacterSelectionTest, BuyingWithTheExactBalanceLeavesZeroAndSelectsAtOnce) {
    prefs().set_int("Total_coins", 300);
    open();
    selection->next_btn_press();
    EXPECT_TRUE(elements[2].locked->active_self());
    selection->BuyCharacterClicked(price);

    // The label reads 300, so 300 - 300 leaves 0. The default of -1 keeps a missing key from
    // passing as a zero balance.
    EXPECT_EQ(prefs().get_int("Total_coins", -1), 0);
    EXPECT_EQ(prefs().get_int("unlocked_chars2", -1), 2) << "the ownership key holds the number";
    EXPECT_EQ(prefs().get_int("Current_char"), 2);
    EXPECT_EQ(GameData::CharacterSelected, 2);
    EXPECT_EQ(coins->coin_text->text, "0");
    EXPECT_EQ(coins->coins, 0);
    EXPECT_EQ(shown(), 2);
    EXPECT_TRUE(elements[2].unlocked->active_self()) << "the marker flips at once";
    EXPECT_FALSE(elements[2].locked->active_self());
    EXPECT_FALSE(not_enough->active_self());
}

TEST_F(CharacterSelectionTest, RefusedPurchaseWritesNothingAndShowsOnlyThePanel) {
    // One coin short of the price of 300.
    prefs().set_int("Total_coins", 299);
    open();
    selection->next_btn_press();
    const auto before = store();
    selection->BuyCharacterClicked(price);
    EXPECT_TRUE(not_enough->active_self());
    EXPECT_EQ(store(), before);
    EXPECT_EQ(GameData::CharacterSelected, 1);
    EXPECT_EQ(shown(), 2);
}

TEST_F(CharacterSelectionTest, BuyingAnOwnedCharacterChargesNothingButSelectsIt) {
    prefs().set_int("Total_coins", 1000);
    open();
    selection->next_btn_press();
    selection->BuyCharacterClicked(price);
    ASSERT_EQ(prefs().get_int("Total_coins"), 700);

    // Moves the selection back to 1 and spoils the label, so the second click has to select
    // character 2 and rewrite the text itself; otherwise the values left by the first purchase
    // would pass.
    prefs().set_int("Current_char", 1);
    GameData::CharacterSelected = 1;
    coins->coin_text->text = "stale";
    selection->BuyCharacterClicked(price);
    EXPECT_EQ(prefs().get_int("Total_coins"), 700) << "the price is paid once";
    EXPECT_EQ(prefs().get_int("Current_char"), 2);
    EXPECT_EQ(GameData::CharacterSelected, 2);
    EXPECT_EQ(coins->coin_text->text, "700");
    EXPECT_EQ(shown(), 2);
}

TEST_F(CharacterSelectionTest, AnOwnedCharacterIsSelectedEvenWithoutTheCoins) {
    // Far below the price of 300, so this passes only if ownership is settled before the balance
    // is compared.
    prefs().set_int("Total_coins", 10);
    prefs().set_int("unlocked_chars3", 3);
    prefs().set_int("Current_char", 3);
    open();
    selection->BuyCharacterClicked(price);
    EXPECT_FALSE(not_enough->active_self());
    EXPECT_EQ(prefs().get_int("Total_coins"), 10);
    EXPECT_EQ(GameData::CharacterSelected, 3);
}

struct PriceCase {
    const char* text;
    bool valid;
};

class PriceLabels : public CharacterSelectionTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(PriceLabels, OnlyAPlainIntegerBuys) {
    // Covers each valid price in the list, so a refusal can only come from the label's text.
    prefs().set_int("Total_coins", 5000);
    open();
    selection->next_btn_press();
    const auto before = store();
    price->text = GetParam().text;
    selection->BuyCharacterClicked(price);
    if (GetParam().valid) {
        EXPECT_TRUE(prefs().has_key("unlocked_chars2"));
        EXPECT_EQ(error_count("Price label"), 0u);
    } else {
        EXPECT_EQ(store(), before);
        EXPECT_EQ(error_count("Price label 'Shop/Price' reads '" + std::string(GetParam().text) + "'"), 1u);
        EXPECT_FALSE(not_enough->active_self());
    }
}

// Outer spaces and a leading plus are accepted. 99999999999 has only digits but does not fit a
// 32-bit int, and "- 5" has a space between sign and digit.
INSTANTIATE_TEST_SUITE_P(Texts, PriceLabels,
                         ::testing::Values(PriceCase{"300", true}, PriceCase{" 250 ", true}, PriceCase{"+40", true},
                                           PriceCase{"", false}, PriceCase{"free", false}, PriceCase{"300 coins", false},
                                           PriceCase{"2.5", false}, PriceCase{"99999999999", false},
                                           PriceCase{"- 5", false}));

TEST_F(CharacterSelectionTest, ConfirmingClosesThePanelStartsLoadingSavesAndSounds) {
    prefs().set_int("Current_char", 2);
    open();
    selection->next_btn_press();
    selection->Car_selected();
    EXPECT_FALSE(panel->active_self());
    EXPECT_TRUE(loading->active_self());
    EXPECT_EQ(prefs().get_int("Current_char"), 3);
    EXPECT_EQ(GameData::CharacterSelected, 3);
    // Compares the whole list, so a second sound would fail as well.
    EXPECT_EQ(sounds->heard, (std::vector<std::string>{"Main_playClickSound"}));
    EXPECT_EQ(shown(), -1) << "no model stays up behind the loading panel";
}

TEST_F(CharacterSelectionTest, ConfirmingAfterAFullResetSavesNothingButOwnsCharacterOne) {
    open();
    selection->next_btn_press();
    // Character 2 is on show at this point, yet with the stored selection gone set_value() leaves
    // the key absent and picks character 1, whose ownership it writes again.
    prefs().delete_all();
    selection->set_value();
    EXPECT_FALSE(prefs().has_key("Current_char"));
    EXPECT_EQ(GameData::CharacterSelected, 1);
    EXPECT_EQ(prefs().get_int("unlocked_chars1", -1), 1);
}

TEST_F(CharacterSelectionTest, CharacterButtonSetsGameDataOnly) {
    open();
    const auto before = store();
    selection->CharacterButtonClicked(4);
    EXPECT_EQ(GameData::CharacterSelected, 4);
    EXPECT_EQ(store(), before);
}

TEST_F(CharacterSelectionTest, CoinLabelShowsTheStoredBalanceWhenOpened) {
    // The balance changes while the label is inactive, so the new text must come from the
    // activation. Below, show_coins() is called directly and a missing balance reads as 0.
    coins->game_object().set_active(false);
    prefs().set_int("Total_coins", 1234);
    coins->game_object().set_active(true);
    EXPECT_EQ(coins->coin_text->text, "1234");
    prefs().delete_key("Total_coins");
    coins->show_coins();
    EXPECT_EQ(coins->coin_text->text, "0");
}

}  // namespace
