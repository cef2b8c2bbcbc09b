// Marks a scene object's shape as part of the navigation mesh build: walkable ground, or an
// obstacle that cuts a hole in the mesh. The build reads every active source when a scene loads.
#pragma once

#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"

namespace platform::navigation {

enum class NavShape { box, plane };
enum class NavArea { walkable, not_walkable };

class NavMeshSource : public Component {
public:
    ~NavMeshSource() override;
    void awake() override;
    // Switching a source on or off after the scene has loaded builds the mesh again.
    void on_enable() override;
    void on_disable() override;

    // Box: a box of `size` around `center`. Plane: a flat rectangle `size.x` by `size.z` at
    // `center`, facing the object's up. Both in the object's local space (scale applies).
    NavShape shape = NavShape::box;
    Vec3 size{1, 1, 1};
    Vec3 center{};
    NavArea area = NavArea::walkable;
};

}  // namespace platform::navigation
