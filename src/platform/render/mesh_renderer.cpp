/*
 * Pairs text names with the values of MeshKind and Surface and with the fields of MeshRenderer,
 * through the runtime's reflection calls. The enum tables are filled by a static initialiser, so
 * no function here has to be called.
 */
#include "platform/render/mesh_renderer.hpp"

#include "platform/runtime/reflect.hpp"

namespace platform::render {
namespace {
// The lambda is called on the spot, once, during static initialisation, ahead of any dynamically
// initialised static further down this file.
const bool mesh_kinds = [] {
    // Written out by hand: a tenth kind needs a row here as well as mesh_kind_count raised from 9
    // to 10.
    register_enum<MeshKind>("Mesh", {{"Box", MeshKind::box},
                                     {"Sphere", MeshKind::sphere},
                                     {"Capsule", MeshKind::capsule},
                                     {"Cylinder", MeshKind::cylinder},
                                     {"Plane", MeshKind::plane},
                                     {"Cone", MeshKind::cone},
                                     {"RoundedBox", MeshKind::rounded_box},
                                     {"RoundedCylinder", MeshKind::rounded_cylinder},
                                     {"Wedge", MeshKind::wedge}});
    register_enum<Surface>("Surface", {{"Plain", Surface::plain},
                                       {"Grass", Surface::grass},
                                       {"Road", Surface::road},
                                       {"Concrete", Surface::concrete},
                                       {"Brick", Surface::brick},
                                       {"Roof", Surface::roof},
                                       {"Metal", Surface::metal},
                                       {"Wood", Surface::wood},
                                       {"Sand", Surface::sand},
                                       {"Ash", Surface::ash}});
    // Only gives the constant a value to be initialised with.
    return true;
}();
}  // namespace
}  // namespace platform::render

using platform::render::MeshRenderer;
AXESTORM_REGISTER_TYPE_NAMED(MeshRenderer, "MeshRenderer") {
    // Each string is independent of its member: renaming the C++ field leaves the registered name
    // as it was.
    type.field("mesh", &MeshRenderer::mesh)
        .field("color", &MeshRenderer::color)
        .field("cast_shadows", &MeshRenderer::cast_shadows)
        .field("receive_shadows", &MeshRenderer::receive_shadows)
        .field("surface", &MeshRenderer::surface);
}
