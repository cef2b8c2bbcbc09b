// A host module that takes part in the frame (physics, animation, audio, input, rendering…).
// Systems are created on first use with Engine::system<T>() and keep the order of creation.
#pragma once

namespace platform {

class Engine;
class GameObject;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Frame phases, in frame order.
    virtual void on_input() {}
    virtual void on_physics_step(float /*dt*/) {}  // after the components' physics steps
    virtual void on_animate(float /*dt*/) {}
    virtual void on_render() {}
    // The current scene's objects are about to be destroyed / a new scene has been built.
    virtual void on_scene_unloading() {}
    virtual void on_scene_loaded() {}
};

}  // namespace platform
