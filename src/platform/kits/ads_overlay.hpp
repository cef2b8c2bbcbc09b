// The screens the local ad services put over the game: full-screen ads with a close button, a
// rewarded video that counts down, the banner strip and the medium rectangle. They are UI objects
// under two persistent root canvases drawn above every other canvas: "AdsOverlay" for the banner
// and the MRec, and above it "AdsFullScreen" for interstitials, rewarded videos and app-open ads.
//
// A screen closes when the player presses its close button, when its countdown has run out (a
// video watched to the end), or, in headless runs, by itself after the time its service gives
// it. All timing is real time, so a paused game does not hold an ad on screen.
#pragma once

#include <functional>
#include <string>

#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/engine_system.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/object.hpp"
#include "platform/ui/clickable.hpp"

namespace platform::ui {
class Text;
}

namespace platform::kits {

// One ad on screen. Timers are real times; a negative time means "not set".
class AdScreen : public Component, public ui::Clickable {
public:
    std::string kind;           // "Interstitial", "RewardedVideo", "AppOpen", "Banner", "MRec"
    std::string advertiser;
    double opened_at = 0;
    double closes_at = -1;      // closes by itself then, as if the player had closed it
    double ends_at = -1;        // a video's countdown ends then: watched to the end
    float countdown = 0;        // seconds of video left, for the label and for scenarios
    bool closed = false;
    bool clickable = false;     // the ad itself takes presses (the MRec)

    // Called once when the screen goes: true when the countdown ran out, false when it was closed.
    std::function<void(bool finished)> on_closed;
    // Called when the player presses the ad itself (not its close button).
    std::function<void()> on_clicked;

    void update() override;
    // The close button: the player closes the ad (a video before its end counts as closed early).
    void close();
    // The player presses the ad.
    bool can_click() const override;
    void click() override;
    // Removes the screen without calling on_closed (the service took it down).
    void take_down();

private:
    friend class AdsOverlay;
    void finish(bool finished);
    void refresh_label();
    Ref<ui::Text> label_;
    std::string label_prefix_;
};

struct AdScreenDesc {
    std::string name;           // object name under the overlay root
    std::string kind;
    std::string text;           // what the label says
    Color color{0.05f, 0.05f, 0.08f, 1};
    // Layout in the 1920×1080 canvas: anchors, pivot, offset and size (as RectTransform).
    Vec2 anchor_min{0, 0};
    Vec2 anchor_max{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{0, 0};
    bool closable = true;       // shows a close button
    bool clickable = false;     // the ad itself takes presses
    bool full_screen = false;   // drawn above the banner and the MRec
};

class AdsOverlay : public EngineSystem {
public:
    static constexpr const char* root_name = "AdsOverlay";
    static constexpr const char* full_screen_root_name = "AdsFullScreen";
    static constexpr int sort_order = 1000;  // the full-screen root draws one above

    explicit AdsOverlay(Engine& engine);

    // The persistent overlay roots, made on first use.
    GameObject& root(bool full_screen = false);
    // Builds and shows a screen under the root.
    AdScreen& open(const AdScreenDesc& desc);
    // A full-screen ad of `kind` (named after it) from `advertiser`, with a close button.
    AdScreen& open_full_screen(const std::string& kind, std::string text, const std::string& advertiser);
    // Moves a screen to the layout of `desc` (a banner changing sides).
    static void relayout(GameObject& screen, const AdScreenDesc& desc);
    // An interstitial, rewarded video or app-open ad covers the game and waits for the player.
    bool full_screen_open() const;

private:
    Engine& engine_;
    Ref<GameObject> roots_[2];
};

}  // namespace platform::kits
