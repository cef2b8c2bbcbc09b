// Draws one of the built-in meshes in a flat colour material, lit by the scene's light. The
// object's transform places and sizes it (see mesh_data.hpp for the unit sizes).
#pragma once

#include "platform/math/vector.hpp"
#include "platform/render/mesh_data.hpp"
#include "platform/runtime/component.hpp"

namespace platform::render {

// The pattern the shader lays over the colour: grass patches, tarmac, concrete slabs, brick
// walls with windows, roof tiles, metal with a highlight, wooden planks.
enum class Surface { plain, grass, road, concrete, brick, roof, metal, wood, sand, ash };

class MeshRenderer : public Component {
public:
    MeshKind mesh = MeshKind::box;
    Color color{1, 1, 1, 1};
    bool cast_shadows = true;
    bool receive_shadows = true;
    Surface surface = Surface::plain;
};

}  // namespace platform::render
