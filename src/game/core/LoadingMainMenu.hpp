// The main menu's level-loading panel: enabling it loads the level scene in the background. The
// bar follows the load up to 0.8, holds there until the load reaches 0.9, then releases it.
#pragma once

#include "platform/runtime/component.hpp"
#include "platform/ui/image.hpp"

class LoadingMainMenu : public platform::Component {
public:
    platform::Ref<platform::ui::Image> LoadingBar;

    void on_enable() override;

private:
    platform::Sequence LoadLevel();
};
