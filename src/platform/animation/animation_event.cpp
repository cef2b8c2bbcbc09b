/*
 * Describes AnimationEvent to the reflection registry, so that its fields can be reached by name.
 * The text names are what such lookups match, so renaming a member must leave them alone.
 */
#include "platform/animation/animation_event.hpp"

#include "platform/runtime/reflect.hpp"

using platform::animation::AnimationEvent;

AXESTORM_REGISTER_TYPE_NAMED(AnimationEvent, "AnimationEvent") {
    type.field("clip_weight", &AnimationEvent::clip_weight)
        .field("float_parameter", &AnimationEvent::float_parameter)
        .field("int_parameter", &AnimationEvent::int_parameter)
        .field("string_parameter", &AnimationEvent::string_parameter)
        .field("function_name", &AnimationEvent::function_name)
        .field("clip_name", &AnimationEvent::clip_name)
        .field("time", &AnimationEvent::time);
}
