// The level scene's loading panel: restores running time when it opens, and loads the scene
// named by the "LoadScene" message in the background.
#pragma once

#include <string>

#include "platform/runtime/component.hpp"
#include "platform/ui/image.hpp"

class LoadingIngame : public platform::Component {
public:
    platform::Ref<platform::ui::Image> LoadingBar;

    void on_enable() override;
    // Reached as the named message "LoadScene" with the scene's name.
    void LoadScene(std::string scene);

private:
    platform::Sequence LoadAsync(std::string scene);
};
