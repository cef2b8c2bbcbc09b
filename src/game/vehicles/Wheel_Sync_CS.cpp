#include "game/vehicles/Wheel_Sync_CS.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh_data.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

using namespace platform;

namespace {

// Half the size of an object's mesh along its local z axis. The built-in meshes are unit-sized
// and the transform's scale gives them their size, so the scale belongs to the measure.
float half_depth(const GameObject& object, const render::MeshRenderer& mesh) {
    const auto& vertices = render::mesh_data(mesh.mesh).vertices;
    if (vertices.empty()) return 0;
    auto [lo, hi] = std::minmax_element(vertices.begin(), vertices.end(),
                                        [](const auto& a, const auto& b) { return a.position.z < b.position.z; });
    return (hi->position.z - lo->position.z) * 0.5f * std::fabs(object.transform().lossy_scale().z);
}

}  // namespace

void Wheel_Sync_CS::start() {
    thisTransform = &transform();
    GameObject* reference = referenceWheel.get();
    if (!reference) {
        log::error("Reference Wheel is not assigned in {}", game_object().name());
        engine().destroy(*this);
        return;
    }
    auto* reference_mesh = reference->get_component<render::MeshRenderer>();
    if (!reference_mesh) {
        log::error("Reference Wheel of {} has no MeshFilter.", game_object().name());
        engine().destroy(*this);
        return;
    }
    auto* own_mesh = get_component<render::MeshRenderer>();
    if (!own_mesh) return;  // nothing to measure: the wheel stays still
    float own = half_depth(game_object(), *own_mesh) + thisRadiusOffset;
    if (own > 0) {
        float ref = half_depth(*reference, *reference_mesh) + referenceRadiusOffset;
        if (ref > 0) radiusRate = ref / own;
    }
}

void Wheel_Sync_CS::update() {
    GameObject* reference = referenceWheel.get();
    if (!reference || !thisTransform) return;
    float a = reference->transform().local_euler_angles().y;
    // The reference's turn since the last frame, the short way round.
    float d = previousAng - a;
    d = d - std::floor(d / 360.0f) * 360.0f;
    d = std::clamp(d, 0.0f, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    Vec3 angles = thisTransform->local_euler_angles();
    thisTransform->set_local_euler_angles({angles.x, angles.y - d * radiusRate, angles.z});
    previousAng = a;
}

AXESTORM_REGISTER_COMPONENT(Wheel_Sync_CS) {
    type.field("referenceWheel", &Wheel_Sync_CS::referenceWheel)
        .field("referenceRadiusOffset", &Wheel_Sync_CS::referenceRadiusOffset)
        .field("thisRadiusOffset", &Wheel_Sync_CS::thisRadiusOffset);
}
