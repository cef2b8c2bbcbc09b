/*
 * Polls the store every frame and turns the ad results found there into label text. The "reward"
 * key is shared with StoreScript, which has first claim on clearing it.
 */
#include "game/menus/ShowReward.hpp"

#include "game/core/Prefs.hpp"
#include "game/menus/StoreScript.hpp"
#include "platform/runtime/reflect.hpp"

void ShowReward::start() { Result->text = "Loaded"; }

void ShowReward::update() {
    auto& prefs = Prefs();
    // The flag limits this text to one showing, so it does not keep overwriting a later reward
    // message.
    if (prefs.get_int("MopubInitialized") == 1 && !sdkinitialize) {
        sdkinitialize = true;
        Result->text = "Sdk Initialized";
    }
    const int outcome = prefs.get_int("reward");
    if (outcome == 1) Result->text = "Congratulation you got your reward";
    else if (outcome == 2) Result->text = "Sorry! Video failed to load";
    else return;
    // A store waiting for this outcome takes it (and pays a watched video) itself.
    if (StoreScript::AnyRequestPending(engine())) return;
    // Reset so that one outcome is announced once and does not replace the label's text on every
    // later frame.
    prefs.set_int("reward", 0);
}

struct ShowRewardRegistration {
    static void describe(platform::TypeBuilder<ShowReward>& type) {
        type.field("Result", &ShowReward::Result).field("sdkinitialize", &ShowReward::sdkinitialize);
    }
};

AXESTORM_REGISTER_COMPONENT(ShowReward) { ShowRewardRegistration::describe(type); }
