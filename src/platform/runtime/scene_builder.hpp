// Building objects from checked scene and template descriptions (main thread).
#pragma once

#include <vector>

#include "platform/runtime/scene_desc.hpp"

namespace platform {

class Engine;
class GameObject;

// Builds every root of the scene, still inactive and out of the scene; throws SceneError when a
// reference cannot be resolved or a value does not fit (nothing is left behind then).
std::vector<GameObject*> build_scene_objects(Engine& engine, const SceneDesc& scene);
// Moves built roots into the scene and activates them, running their creation hooks.
void activate_built(Engine& engine, const std::vector<GameObject*>& roots);

// Spawns a copy of a template, named "<name>(Clone)", at a place (or at the template's own).
GameObject& spawn(Engine& engine, const Template& source, GameObject* parent = nullptr);
GameObject& spawn(Engine& engine, const Template& source, Vec3 position, Quat rotation, GameObject* parent = nullptr);

}  // namespace platform
