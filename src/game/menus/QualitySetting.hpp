// The picture quality, kept in the store under "Quality" as "Low", "Medium" or "High". On first
// start nothing is stored: the first frames are drawn at high quality and timed, and the quality
// they afford is chosen and stored, so it stays fixed from then on (a run that draws nothing
// measures and stores nothing). On the settings card's
// button, each press steps to the next quality, applies it and shows it on the label.
#pragma once

#include <optional>

#include "platform/prefs/prefs_store.hpp"
#include "platform/render/render_quality.hpp"
#include "platform/runtime/component.hpp"
#include "platform/ui/text.hpp"

class QualitySetting : public platform::Component {
public:
    platform::Ref<platform::ui::Text> Label;
    int MeasuredFrames = 30;

    void start() override;
    void update() override;
    // Bound to the button's click.
    void NextQuality();

    // The stored quality; none when nothing is stored or what is stored is not a quality name
    // (logged with the value).
    static std::optional<platform::render::Quality> Stored(const platform::PrefsStore& prefs);
    static void Store(platform::PrefsStore& prefs, platform::render::Quality quality);

private:
    void show();
    int frames_seen_ = 0;
    double measured_ms_ = 0;
    bool measuring_ = false;
};
