// The input-action document reader (maps, actions, bindings, composites, control schemes).
#include "fuzz_input.hpp"
#include "platform/input/action_asset.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        platform::input::InputActionAsset::from_json(fuzz::as_text(data, size), "fuzz.inputactions");
    } catch (const platform::input::InputError&) {
    }
    return 0;
}
