// The scene file reader and its checks (objects, transforms, components, fields, template
// instances with overrides, references by path).
#include "fuzz_input.hpp"
#include "platform/runtime/assets.hpp"
#include "platform/runtime/scene_desc.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        platform::read_scene_file(fuzz::as_file(data, size, "Fuzz.json"), "Fuzz");
    } catch (const platform::SceneError&) {
    } catch (const platform::AssetError&) {
    }
    return 0;
}
