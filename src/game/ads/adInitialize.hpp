// Spawns the ad manager from its template, unless a copy made earlier is still around.
#pragma once

#include <memory>

#include "platform/runtime/component.hpp"
#include "platform/runtime/scene_desc.hpp"

class adInitialize : public platform::Component {
public:
    std::shared_ptr<const platform::Template> AdManagerPrefb;

    void start() override;
};
