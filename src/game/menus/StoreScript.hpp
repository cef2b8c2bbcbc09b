// The reward store: a row of daily slots, each paying its coins for one reward video watched to
// the end. During a day the slots open one after the other; on the first check of a new day (or
// after the clock was set back) all are open again. The video's outcome comes back through the
// "reward" key, which the ad manager writes when the video closes.
#pragma once

#include <vector>

#include "platform/runtime/component.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

class StoreScript : public platform::Component {
public:
    // Slot i's button; its object's child 0 is the claimed mark, child 1 the locked mark.
    std::vector<platform::Ref<platform::ui::Button>> VideoAdsButtons;
    std::vector<int> Rewardvalue;
    platform::Ref<platform::GameObject> congratsPanel;
    platform::Ref<platform::GameObject> NoAds;
    platform::Ref<platform::ui::Text> CoinsText;
    platform::Ref<platform::ui::Text> CongoCoinsText;

    void start() override;
    void on_enable() override;
    // Takes the outcome of a requested video.
    void update() override;

    // ---- buttons and calls ---------------------------------------------------------------------
    void WatchVideo(int value);
    void OK();
    void yes();
    void Checkstatus();

    // A reward video was requested and its outcome not taken yet, even while the panel is closed.
    bool RequestPending() const { return adrequested; }
    // Whether any store, open or closed, waits for an outcome: the result label then leaves the
    // "reward" key to it, so a watched video is paid whichever of them looks first.
    static bool AnyRequestPending(const platform::Engine& engine);

private:
    friend struct StoreScriptRegistration;

    void PayReward();

    bool adrequested = false;
    int valueofreward = 0;
};
