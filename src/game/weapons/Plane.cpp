/*
 * Registers the enumerators' names during static initialisation; the bool exists so that the
 * lambda runs then.
 */
#include "game/weapons/Plane.hpp"

#include "platform/runtime/reflection.hpp"

namespace {
// Scene data names the plane.
const bool plane_names = [] {
    platform::register_enum<Plane>("Plane",
                                   {{"Undefined", Plane::Undefined}, {"XY", Plane::XY}, {"XZ", Plane::XZ}, {"ZY", Plane::ZY}});
    return true;
}();
}  // namespace
