// The physics layer file ({"ignore": [[a, b], ...]}), read into a live physics world.
#include "fuzz_input.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/runtime/engine.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::Engine engine;
    platform::physics::PhysicsWorld& world = engine.system<platform::physics::PhysicsWorld>();
    try {
        world.load_layers(fuzz::as_file(data, size, "layers.json").string());
    } catch (const std::runtime_error&) {
    }
    return 0;
}
