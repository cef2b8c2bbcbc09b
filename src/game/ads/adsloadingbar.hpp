// The ad-break bar: fills over 2 seconds of real time (also while the game is paused) whenever
// its object is shown, and can hide its object once full.
#pragma once

#include "platform/runtime/component.hpp"
#include "platform/runtime/object.hpp"
#include "platform/ui/image.hpp"

class adsloadingbar : public platform::Component {
public:
    bool LoadingCounter = false;
    platform::Ref<platform::ui::Image> TopBar;

    void start() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

    // Bound to a button or an animation event: hide the bar's object once it is full.
    void CloseonComplete();

private:
    bool CloseonComp = false;
    void Restart();
};
