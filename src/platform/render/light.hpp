// The scene's directional light (the first enabled one on an active object is used) and the
// ambient light. The light shines along its object's forward axis.
#pragma once

#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"

namespace platform::render {

class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadow_strength = 0.8f;  // 0: shadows change nothing, 1: shadowed parts get ambient only
    float shadow_distance = 40.0f;  // how far from the camera shadows are drawn
    // Ambient light used when the scene has no RenderSettings.
    Color ambient{0.42f, 0.45f, 0.52f, 1.0f};
};

// Scene-wide look: the ambient light, which wins over a light's own ambient colour.
class RenderSettings : public Component {
public:
    Color ambient_light{0.42f, 0.45f, 0.52f, 1.0f};
    float ambient_intensity = 1.0f;
};

}  // namespace platform::render
