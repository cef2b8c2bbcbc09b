// The template file reader, then a spawn of what it read: the deep copy and its references.
#include "fuzz_input.hpp"
#include "platform/runtime/assets.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/scene_builder.hpp"
#include "platform/runtime/scene_desc.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<platform::Template> read;
    try {
        read = platform::read_template_file(fuzz::as_file(data, size, "Fuzz.json"));
    } catch (const platform::SceneError&) {
        return 0;
    } catch (const platform::AssetError&) {
        return 0;
    }
    platform::Engine engine;
    engine.services().set_data_dir(fuzz::scratch_dir());
    try {
        platform::spawn(engine, *read);
        engine.frame(1.0 / 60.0);
    } catch (const std::exception&) {
    }
    return 0;
}
