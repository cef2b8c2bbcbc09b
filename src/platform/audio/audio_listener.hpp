// The ears of the scene, normally on the main camera: 3D sounds are heard from this object's
// position and facing. Without an enabled listener the system listens from the origin, facing +z.
#pragma once

#include "platform/runtime/component.hpp"

namespace platform::audio {

class AudioListener : public Component {
public:
    ~AudioListener() override;
    void on_enable() override;
    void on_disable() override;
};

}  // namespace platform::audio
