// The ears of the scene, normally on the main camera: 3D sounds are heard from this object's
// position and facing. Without an enabled listener the system listens from the origin, facing +z.
#pragma once

#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"

namespace platform::audio {

class AudioListener : public Component {
public:
    ~AudioListener() override;

    struct Pose {
        Vec3 position{};
        Vec3 forward{0, 0, 1};
        Vec3 up{0, 1, 0};
    };
    // Where the ears are and which way they face, from this object's world transform.
    Pose pose() const;

    void on_enable() override;
    void on_disable() override;
};

}  // namespace platform::audio
