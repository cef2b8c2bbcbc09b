/*
 * Runs a daily row of reward videos that are claimed in order, one slot after another. WatchVideo
 * notes the request and shows the ad; update then polls the stored "reward" until an outcome
 * appears, and either pays the coins or shows the NoAds panel. Checkstatus derives every button's
 * state from the stored date and claim count, so it must run again after either changes. While
 * adrequested is set, ShowReward leaves the outcome for this component to clear.
 */
#include "game/menus/StoreScript.hpp"

#include <fmt/format.h>

#include "game/ads/AdManager.hpp"
#include "game/core/Prefs.hpp"
#include "platform/math/helpers.hpp"
#include "platform/runtime/checked.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

using platform::at;

namespace {

// ShowReward tests the same two numbers as literals, so a change here must be made there too.
constexpr int reward_watched = 1;
constexpr int reward_not_watched = 2;

void set_marks(platform::ui::Button& button, bool claimed, bool locked) {
    // The marks are found by position: child 0 of each button is the claimed mark and child 1 the
    // locked one, so their order in the scene matters.
    platform::Transform& slot = button.transform();
    slot.child(0).game_object().set_active(claimed);
    slot.child(1).game_object().set_active(locked);
}

}  // namespace

// Running on both start and enable does no harm, as a repeated check on the same day only sets the
// same states again.
void StoreScript::start() { Checkstatus(); }
void StoreScript::on_enable() { Checkstatus(); }

void StoreScript::Checkstatus() {
    auto& prefs = Prefs();
    std::string today = engine().services().local_date();
    // Any other stored day, later or earlier, starts the count again; the check then runs anew.
    if (!prefs.has_key("Date") || prefs.get_string("Date") != today) {
        prefs.set_string("Date", today);
        prefs.set_int("Rewardsunlocked", 0);
        today = engine().services().local_date();
    }
    const int claimed = prefs.get_int("Rewardsunlocked");
    for (std::size_t i = 0; i < VideoAdsButtons.size(); ++i) {
        platform::log::debug("Date {} RewardedUnlocked {}", today, claimed);
        platform::ui::Button& button = *VideoAdsButtons[i];
        const auto slot = static_cast<long long>(i);
        // With 2 claimed, slots 0 and 1 are marked claimed, slot 2 can be pressed and slot 3
        // onwards is locked. Once the count reaches the number of buttons, none is enabled until
        // the date changes.
        if (slot < claimed) {
            button.set_enabled(false);
            set_marks(button, true, false);
        } else if (slot == claimed) {
            button.set_enabled(true);
            set_marks(button, false, false);
        } else {
            button.set_enabled(false);
            set_marks(button, false, true);
        }
    }
}

void StoreScript::WatchVideo(int value) {
    // Set before the ad is shown, so an outcome that arrives at once already counts as awaited.
    adrequested = true;
    // This is an index into Rewardvalue, not an amount of coins.
    valueofreward = value;
    AdManager::_Instance->showRewardedVideo();
}

void StoreScript::update() {
    if (!adrequested) return;
    const int outcome = Prefs().get_int("reward");
    if (outcome == reward_watched) {
        PayReward();
    } else if (outcome == reward_not_watched) {
        NoAds->set_active(true);
        // Calls yes by name after a delay, to close the panel without a press. The claim count is
        // untouched, so the same slot can be tried again.
        invoke("yes", 2);
        Prefs().set_int("reward", 0);
        adrequested = false;
    }
}

void StoreScript::PayReward() {
    auto& prefs = Prefs();
    // A slot without a value is a scene fault; the outcome then stays for a later look.
    const int value = at(Rewardvalue, valueofreward, "Rewardvalue");
    // Held at the largest int rather than wrapping negative, as the level rewards are.
    prefs.set_int("Coins", platform::saturating_add(prefs.get_int("Coins"), value));
    // Counts one claim whatever slot was requested, which fits because Checkstatus enables only
    // the slot equal to the count.
    prefs.set_int("Rewardsunlocked", platform::saturating_add(prefs.get_int("Rewardsunlocked"), 1));
    CongoCoinsText->text = fmt::format("You earned {} coins", value);
    // Has to follow the new count, so that the paid slot is marked and the next one opens at once.
    Checkstatus();
    CoinsText->text = fmt::format("{}", prefs.get_int("Coins"));
    congratsPanel->set_active(true);
    // Outcome and request are cleared together; if both stayed, the next update would pay again.
    prefs.set_int("reward", 0);
    adrequested = false;
}

void StoreScript::OK() { congratsPanel->set_active(false); }
void StoreScript::yes() { NoAds->set_active(false); }

bool StoreScript::AnyRequestPending(const platform::Engine& engine) {
    // Looks at every store found, because ShowReward holds no reference to the one that asked for
    // the video.
    for (const StoreScript* store : engine.find_objects_of_type<StoreScript>(true))
        if (store->adrequested) return true;
    return false;
}

struct StoreScriptRegistration {
    static void describe(platform::TypeBuilder<StoreScript>& type) {
        type.field("VideoAdsButtons", &StoreScript::VideoAdsButtons)
            .field("Rewardvalue", &StoreScript::Rewardvalue)
            .field("congratsPanel", &StoreScript::congratsPanel)
            .field("NoAds", &StoreScript::NoAds)
            .field("CoinsText", &StoreScript::CoinsText)
            .field("adrequested", &StoreScript::adrequested)
            .field("CongoCoinsText", &StoreScript::CongoCoinsText)
            .field("valueofreward", &StoreScript::valueofreward)
            .method("WatchVideo", &StoreScript::WatchVideo)
            .method("OK", &StoreScript::OK)
            .method("yes", &StoreScript::yes)
            .method("Checkstatus", &StoreScript::Checkstatus);
    }
};

AXESTORM_REGISTER_COMPONENT(StoreScript) { StoreScriptRegistration::describe(type); }
