/*
 * Checks the daily reward store: which slots are open, when the count starts again, and how a
 * video's outcome turns into coins. The stored "reward" value is the meeting point: 1 stands for a
 * watched video, 2 for one that was not, and 0 for an outcome already taken. A test usually opens
 * the store, requests a slot, writes the outcome itself and runs a frame, so that the store's next
 * step picks it up. A result label reads the same value, so the last tests check that the two
 * together pay exactly once.
 */
#include "game/menus/ShowReward.hpp"
#include "game/menus/StoreScript.hpp"
#include "menu_stage.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

using namespace platform;

namespace {

// Must equal the day the base fixture gives the engine, or every stored count would be taken for
// another day's and reset.
constexpr const char* today = "06/15/2026";

// Notes what the store showed when its congratulations panel came on.
struct CongratsWatch : Component {
    // Read without a check when the panel comes on, so it has to be set while the panel is still
    // closed.
    ui::Text* coins_text = nullptr;
    std::string coins_at_enable;
    // Starts at -1, and an absent key also reads as -1, so neither can be mistaken for the 1 of a
    // watched video.
    int reward_at_enable = -1;
    void on_enable() override {
        coins_at_enable = coins_text->text;
        reward_at_enable = engine().prefs().get_int("reward", -1);
    }
};

enum class Slot { claimed, active, locked };

struct RewardStoreTest : menu_test::MenuTest {
    GameObject* panel = nullptr;
    StoreScript* store = nullptr;
    std::vector<ui::Button*> buttons;
    GameObject* congrats = nullptr;
    GameObject* no_ads = nullptr;
    ui::Text* coins_text = nullptr;
    ui::Text* congo_text = nullptr;

    // The store panel, closed, with four slots worth 50, 100, 150 and 200 coins.
    void make_store() {
        // Built closed so that the buttons, values and labels are all assigned before the first
        // opening uses them.
        panel = &object("RewardStore", nullptr, false);
        store = &panel->add_component<StoreScript>();
        for (int i = 0; i < 4; ++i) {
            auto& slot = object("Slot" + std::to_string(i), panel);
            // The order of these two children matters: the slot check below reads Claimed as child
            // 0 and Locked as child 1.
            object("Claimed", &slot);
            object("Locked", &slot);
            buttons.push_back(&slot.add_component<ui::Button>());
            store->VideoAdsButtons.emplace_back(buttons.back());
        }
        store->Rewardvalue = {50, 100, 150, 200};
        congrats = &object("Congrats", panel, false);
        no_ads = &object("NoAds", panel, false);
        coins_text = &object("CoinsText", panel).add_component<ui::Text>();
        // A text the store would never write, so a test can see whether the balance label has been
        // touched.
        coins_text->text = "scene text";
        congo_text = &object("CongoText", congrats).add_component<ui::Text>();
        congrats->add_component<CongratsWatch>().coins_text = coins_text;
        store->congratsPanel = congrats;
        store->NoAds = no_ads;
        store->CoinsText = coins_text;
        store->CongoCoinsText = congo_text;
    }
    void open() {
        // Builds the store only if the test has not done so already, which lets a test make it
        // early and decide when it is enabled.
        if (!panel) make_store();
        panel->set_active(true);
        frames();
    }
    // Reads a slot's state from its two marker objects: claimed or locked if that marker is on,
    // active if neither is. It also checks that the button is enabled only in the active state, so
    // every reading tests both sides together.
    Slot slot(int i) const {
        const ui::Button& b = *buttons[std::size_t(i)];
        const bool claimed = b.transform().child(0).game_object().active_self();
        const bool locked = b.transform().child(1).game_object().active_self();
        EXPECT_FALSE(claimed && locked) << "slot " << i;
        if (claimed) {
            EXPECT_FALSE(b.enabled()) << "a claimed slot takes no clicks";
            return Slot::claimed;
        }
        if (locked) {
            EXPECT_FALSE(b.enabled()) << "a locked slot takes no clicks";
            return Slot::locked;
        }
        EXPECT_TRUE(b.enabled()) << "the active slot takes clicks";
        return Slot::active;
    }
    std::vector<Slot> slots() const {
        std::vector<Slot> out;
        for (int i = 0; i < int(buttons.size()); ++i) out.push_back(slot(i));
        return out;
    }
    // Frame steps run in the order their components were enabled.
    ShowReward& make_result_label(bool active = true) {
        // Created inactive, so the component is enabled by the last switch, or later by the test
        // itself. That moment decides whether its frame step runs before or after the store's.
        auto& label = object("Result", nullptr, false);
        auto& result = label.add_component<ShowReward>();
        result.Result = &label.add_component<ui::Text>();
        label.set_active(active);
        return result;
    }
    // A request for a slot, with a manager that has no video to show, so only the test answers.
    void request(int slot_index) {
        // A second request in the same test keeps the first manager. The base fixture clears the
        // instance around each test, so none is carried over from an earlier one.
        if (!AdManager::_Instance) {
            make_ads();
            ad_settings().rewarded_fill = false;
        }
        store->WatchVideo(slot_index);
    }
};

TEST_F(RewardStoreTest, FirstCheckStoresTodayAndOpensSlotZero) {
    open();
    EXPECT_EQ(prefs().get_string("Date"), today);
    EXPECT_EQ(prefs().get_int("Rewardsunlocked", -1), 0);
    EXPECT_EQ(slots(), (std::vector<Slot>{Slot::active, Slot::locked, Slot::locked, Slot::locked}));
    // Four slots give at least four lines; more are allowed, as the store may refresh its slots
    // more than once.
    EXPECT_GE(log_count("Date 06/15/2026 RewardedUnlocked 0"), 4u) << "one line per slot";
}

struct DayCase {
    const char* name;
    const char* stored_date;  // nullptr: no date stored
    int stored_count;
    int count;
};

class DailyReset : public RewardStoreTest, public ::testing::WithParamInterface<DayCase> {};

// The stored date is compared as text for equality, not as earlier or later. A date in the future
// resets the count just as yesterday does, and so does the same day written as 6/15/2026.
TEST_P(DailyReset, AnyOtherDayStartsTheCountAgain) {
    const DayCase& c = GetParam();
    if (c.stored_date) prefs().set_string("Date", c.stored_date);
    prefs().set_int("Rewardsunlocked", c.stored_count);
    open();
    EXPECT_EQ(prefs().get_string("Date"), today);
    EXPECT_EQ(prefs().get_int("Rewardsunlocked", -1), c.count);
}

INSTANTIATE_TEST_SUITE_P(Days, DailyReset,
                         ::testing::Values(DayCase{"SameDay", today, 2, 2}, DayCase{"NextDay", "06/14/2026", 2, 0},
                                           DayCase{"ClockSetBack", "06/16/2026", 3, 0},
                                           DayCase{"LastYear", "06/15/2025", 1, 0}, DayCase{"NoDate", nullptr, 3, 0},
                                           DayCase{"OtherSpelling", "6/15/2026", 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlotCase {
    int count;
    std::vector<Slot> slots;
};

class SlotStates : public RewardStoreTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotStates, ClaimedBelowTheCountActiveAtItLockedAbove) {
    // Without today's date the opening would reset the count to 0, and each case would show only
    // the first slot open.
    prefs().set_string("Date", today);
    prefs().set_int("Rewardsunlocked", GetParam().count);
    open();
    EXPECT_EQ(slots(), GetParam().slots);
}

// With a count of 1, slot 0 is claimed and slot 1 active. At 4 no slot is left to open, and a
// count of 9, beyond the last slot, must give the same picture.
INSTANTIATE_TEST_SUITE_P(
    Counts, SlotStates,
    ::testing::Values(SlotCase{1, {Slot::claimed, Slot::active, Slot::locked, Slot::locked}},
                      SlotCase{3, {Slot::claimed, Slot::claimed, Slot::claimed, Slot::active}},
                      SlotCase{4, {Slot::claimed, Slot::claimed, Slot::claimed, Slot::claimed}},
                      SlotCase{9, {Slot::claimed, Slot::claimed, Slot::claimed, Slot::claimed}}));

TEST_F(RewardStoreTest, WatchedVideoPaysTheSlotInOrder) {
    prefs().set_int("Total_coins", 640);
    prefs().set_int("Coins", 30);
    open();
    EXPECT_EQ(coins_text->text, "scene text") << "kept until the first paid reward";
    request(1);
    // Stands in for the ad manager reporting a watched video; the store takes it up in the next
    // frame.
    prefs().set_int("reward", 1);
    frames();

    // Slot 1 is worth 100, so the balance goes from 30 to 130.
    EXPECT_EQ(prefs().get_int("Coins"), 130);
    EXPECT_EQ(prefs().get_int("Rewardsunlocked"), 1);
    EXPECT_EQ(congo_text->text, "You earned 100 coins");
    EXPECT_EQ(slots(), (std::vector<Slot>{Slot::claimed, Slot::active, Slot::locked, Slot::locked}));
    EXPECT_EQ(coins_text->text, "130");
    EXPECT_TRUE(congrats->active_self());
    // The watch copied these values when the panel came on, which shows the order inside the
    // payment; after the frame only the end result can be seen.
    auto& watch = *congrats->get_component<CongratsWatch>();
    EXPECT_EQ(watch.coins_at_enable, "130") << "the balance label is written before the panel opens";
    EXPECT_EQ(watch.reward_at_enable, 1) << "the outcome is cleared last";
    EXPECT_EQ(prefs().get_int("reward", -1), 0);
    EXPECT_FALSE(store->RequestPending());
    EXPECT_EQ(prefs().get_int("Total_coins"), 640) << "the store pays into its own balance";

    store->OK();
    EXPECT_FALSE(congrats->active_self());
}

TEST_F(RewardStoreTest, ABalanceAtTheLargestIntStaysThere) {
    prefs().set_int("Coins", 2147483600);
    open();
    request(1);
    // Slot 1 adds 100 to 2147483600, which would be 53 more than the largest int holds.
    prefs().set_int("reward", 1);
    frames();
    EXPECT_EQ(prefs().get_int("Coins"), 2147483647) << "held, not wrapped negative";
    EXPECT_EQ(coins_text->text, "2147483647");
}

TEST_F(RewardStoreTest, ANewRequestReplacesThePendingSlot) {
    open();
    request(0);
    request(3);
    prefs().set_int("reward", 1);
    frames();
    // Slot 3 pays 200; the 50 of slot 0 would mean that the first request was still the pending
    // one.
    EXPECT_EQ(congo_text->text, "You earned 200 coins");
}

TEST_F(RewardStoreTest, NoOutcomeKeepsTheRequestPending) {
    open();
    request(0);
    run_for(5);
    EXPECT_TRUE(store->RequestPending());
    // The key must not even be created, which is stricter than checking for a balance of 0.
    EXPECT_FALSE(prefs().has_key("Coins"));
}

// Without a pending slot the store cannot know what to pay, so it must neither pay nor clear the
// value.
TEST_F(RewardStoreTest, OutcomeWithoutARequestIsLeftAlone) {
    open();
    prefs().set_int("reward", 1);
    frames();
    EXPECT_EQ(prefs().get_int("reward"), 1);
    EXPECT_FALSE(prefs().has_key("Coins"));
}

struct VideoCase {
    const char* name;
    bool watched;
};

class RewardedVideo : public RewardStoreTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(RewardedVideo, OutcomeFromTheAdManagerIsTakenOnce) {
    make_ads();
    // Decides the outcome the ads system will report; unlike the tests above, this one never
    // writes "reward" itself.
    ad_settings().rewarded_watched = GetParam().watched;
    open();
    store->WatchVideo(0);
    // Long enough for the video to run its course and the store to take the outcome, all without
    // further calls.
    run_for(6);
    EXPECT_FALSE(store->RequestPending());
    EXPECT_EQ(prefs().get_int("reward", -1), 0);
    if (GetParam().watched) {
        EXPECT_EQ(prefs().get_int("Coins"), 50);
        EXPECT_TRUE(congrats->active_self());
        EXPECT_FALSE(no_ads->active_self());
    } else {
        // A video closed early clears the request and the outcome but leaves the balance key
        // uncreated and the count at 0.
        EXPECT_FALSE(prefs().has_key("Coins"));
        EXPECT_EQ(prefs().get_int("Rewardsunlocked"), 0);
        EXPECT_FALSE(congrats->active_self());
    }
}

INSTANTIATE_TEST_SUITE_P(Viewers, RewardedVideo,
                         ::testing::Values(VideoCase{"Watched", true}, VideoCase{"ClosedEarly", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardStoreTest, NotWatchedShowsTheNoticeForTwoSeconds) {
    open();
    request(2);
    prefs().set_int("reward", 2);
    frames();
    EXPECT_TRUE(no_ads->active_self());
    EXPECT_EQ(prefs().get_int("reward", -1), 0);
    EXPECT_FALSE(store->RequestPending());
    // The two waits lie either side of the limit: 1.9 seconds are 114 frames, still short of two
    // seconds, and 12 more bring the total past it.
    run_for(1.9);
    EXPECT_TRUE(no_ads->active_self());
    run_for(0.2);
    EXPECT_FALSE(no_ads->active_self());
    EXPECT_FALSE(prefs().has_key("Coins"));
}

TEST_F(RewardStoreTest, OutcomeWhileClosedIsPaidWhenTheStoreReopens) {
    open();
    request(0);
    // Closing must not drop the request: the payment after reopening depends on the store still
    // knowing which slot was asked for.
    panel->set_active(false);
    prefs().set_int("reward", 1);
    run_for(1);
    EXPECT_EQ(prefs().get_int("reward"), 1) << "it waits for the store";
    EXPECT_FALSE(prefs().has_key("Coins"));
    panel->set_active(true);
    frames();
    EXPECT_EQ(prefs().get_int("Coins"), 50);
    EXPECT_EQ(prefs().get_int("reward"), 0);
}

TEST_F(RewardStoreTest, SlotWithoutAValueIsReportedAndTheOutcomeWaits) {
    open();
    // The store has values for slots 0 to 3 only, so the request itself is accepted and the fault
    // shows when the outcome is to be paid.
    request(6);
    prefs().set_int("reward", 1);
    frames();
    // At least one report, not exactly one, because the outcome stays in the store and may be met
    // again in a later frame.
    EXPECT_GE(error_count("Rewardvalue[6] does not exist"), 1u);
    EXPECT_EQ(prefs().get_int("reward"), 1);
    EXPECT_FALSE(prefs().has_key("Coins"));
}

// ---- the result label ------------------------------------------------------------------------

TEST_F(RewardStoreTest, ResultLabelTellsEachOutcomeAndTakesItWhenNoStoreWaits) {
    // No store exists in this test, so the label is the only reader of the outcome and has to
    // clear it itself.
    ShowReward& result = make_result_label();
    frames();
    EXPECT_EQ(result.Result->text, "Loaded");
    prefs().set_int("reward", 2);
    frames();
    EXPECT_EQ(result.Result->text, "Sorry! Video failed to load");
    EXPECT_EQ(prefs().get_int("reward", -1), 0);
    // The outcome is 0 during these frames, which must not bring back the earlier "Loaded" text.
    frames(3);
    EXPECT_EQ(result.Result->text, "Sorry! Video failed to load") << "the text stays until the next outcome";
    prefs().set_int("reward", 1);
    frames();
    EXPECT_EQ(result.Result->text, "Congratulation you got your reward");
    EXPECT_EQ(prefs().get_int("reward", -1), 0);
}

TEST_F(RewardStoreTest, ResultLabelReportsTheSdkOnce) {
    // Set before the label exists, so its first frame already finds the SDK ready.
    prefs().set_int("MopubInitialized", 1);
    ShowReward& result = make_result_label();
    frames();
    EXPECT_EQ(result.Result->text, "Sdk Initialized");
    // Overwriting the text makes a repeat visible: if the label wrote its message every frame,
    // this would be replaced.
    result.Result->text = "other";
    frames();
    EXPECT_EQ(result.Result->text, "other");
}

struct RaceCase {
    const char* name;
    bool label_first;  // the label's frame step runs before the store's
    bool store_open;
};

class RewardRace : public RewardStoreTest, public ::testing::WithParamInterface<RaceCase> {};

TEST_P(RewardRace, AWatchedVideoIsPaidExactlyOnceWhoeverLooksFirst) {
    const RaceCase& c = GetParam();
    // Made inactive, since the case decides whether it is enabled before or after the store opens.
    ShowReward& result = make_result_label(false);
    make_store();
    if (c.label_first) result.game_object().set_active(true);
    open();
    if (!c.label_first) result.game_object().set_active(true);
    // Lets both components take a first step before there is a request or an outcome to look at.
    frames();
    request(1);
    // The store is closed with its request still pending, so the label alone sees the outcome
    // first.
    if (!c.store_open) panel->set_active(false);
    prefs().set_int("reward", 1);
    // Two frames give each open component a turn after the other, whichever comes first.
    frames(2);
    // With the store open and first in line, the outcome is cleared before the label looks, so its
    // text is not checked in that case.
    if (c.label_first || !c.store_open)
        EXPECT_EQ(result.Result->text, "Congratulation you got your reward") << "the label still tells the outcome";
    if (!c.store_open) {
        EXPECT_EQ(prefs().get_int("reward"), 1) << "left for the waiting store";
        EXPECT_FALSE(prefs().has_key("Coins"));
        panel->set_active(true);
        frames(2);
    }
    // The balance started without a key and slot 1 pays 100, so 200 would mean that both readings
    // led to a payment.
    EXPECT_EQ(prefs().get_int("Coins"), 100);
    EXPECT_EQ(prefs().get_int("Rewardsunlocked"), 1);
    EXPECT_EQ(prefs().get_int("reward"), 0);
    frames(3);
    EXPECT_EQ(prefs().get_int("Coins"), 100) << "paid once";
}

INSTANTIATE_TEST_SUITE_P(Orders, RewardRace,
                         ::testing::Values(RaceCase{"LabelFirst", true, true}, RaceCase{"StoreFirst", false, true},
                                           RaceCase{"LabelFirstStoreClosed", true, false},
                                           RaceCase{"StoreFirstStoreClosed", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
