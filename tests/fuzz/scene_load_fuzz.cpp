// A whole scene load through an engine, with the game's own components: the file is read,
// built, activated and run for a few frames.
#include "fuzz_input.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/scene_manager.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::as_file(data, size, "Fuzz.json");
    platform::Engine engine;
    engine.services().set_data_dir(fuzz::scratch_dir());
    engine.scenes().set_build_list({"Fuzz"}, fuzz::scratch_dir());
    // A scene that cannot be loaded is logged and refused; hooks run under the engine's guard.
    if (engine.scenes().load_now("Fuzz"))
        for (int frame = 0; frame < 3; ++frame) engine.frame(1.0 / 60.0);
    return 0;
}
