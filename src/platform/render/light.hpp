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

// Scene-wide look: the ambient light, which wins over a light's own ambient colour, lights
// surfaces facing up; surfaces facing down get the warmer bounce from the ground. With `sky` on,
// a camera that clears to a colour draws a sky instead, from the horizon colour up to the top
// colour with the sun's disc where the light comes from, and fog fades everything between
// `fog_start` and `fog_end` (metres from the camera; off while fog_end is 0) into the horizon.
class RenderSettings : public Component {
public:
    Color ambient_light{0.42f, 0.45f, 0.52f, 1.0f};
    float ambient_intensity = 1.0f;
    Color ground_light{0.42f, 0.36f, 0.30f, 1.0f};
    bool sky = false;
    Color sky_top{0.27f, 0.52f, 0.86f, 1.0f};
    Color sky_horizon{0.78f, 0.88f, 0.96f, 1.0f};
    float fog_start = 0.0f;
    float fog_end = 0.0f;
};

}  // namespace platform::render
