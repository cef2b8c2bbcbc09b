/*
 * Registers the light and the scene-wide look settings with reflection, pairing a text name with
 * each public field.
 */
#include "platform/render/light.hpp"

#include "platform/runtime/reflect.hpp"

using platform::render::Light;
using platform::render::RenderSettings;

// The names are plain strings, so renaming a member in C++ leaves its registered name as it was. A
// new field needs its own entry here to be registered.
AXESTORM_REGISTER_TYPE_NAMED(Light, "Light") {
    type.field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("shadows", &Light::shadows)
        .field("shadow_strength", &Light::shadow_strength)
        .field("shadow_distance", &Light::shadow_distance)
        .field("ambient", &Light::ambient);
}

AXESTORM_REGISTER_TYPE_NAMED(RenderSettings, "RenderSettings") {
    type.field("ambient_light", &RenderSettings::ambient_light)
        .field("ambient_intensity", &RenderSettings::ambient_intensity)
        .field("ground_light", &RenderSettings::ground_light)
        .field("sky", &RenderSettings::sky)
        .field("sky_top", &RenderSettings::sky_top)
        .field("sky_horizon", &RenderSettings::sky_horizon)
        .field("fog_start", &RenderSettings::fog_start)
        .field("fog_end", &RenderSettings::fog_end);
}
