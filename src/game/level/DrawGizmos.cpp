/*
 * Draws a sphere of the chosen size and colour at the object's position whenever gizmos are drawn,
 * and registers the colour as a record so that scene data can fill its channels.
 */
#include "game/level/DrawGizmos.hpp"

#include "platform/runtime/reflect.hpp"
#include "platform/runtime/transform.hpp"

void DrawGizmos::on_draw_gizmos() {
    // Channels go from 0-255 to 0-1, so 128 becomes about 0.5; the float divisor avoids integer
    // division, which would give 0.
    platform::ui::gizmos::set_color({GimozColor.r / 255.0f, GimozColor.g / 255.0f, GimozColor.b / 255.0f,
                                     GimozColor.a / 255.0f});
    platform::ui::gizmos::draw_sphere(transform().position(), Size);
}

AXESTORM_REGISTER_RECORD(Color32) {
    type.field("r", &Color32::r).field("g", &Color32::g).field("b", &Color32::b).field("a", &Color32::a);
}

AXESTORM_REGISTER_COMPONENT(DrawGizmos) {
    type.field("GimozColor", &DrawGizmos::GimozColor).field("Size", &DrawGizmos::Size);
}
