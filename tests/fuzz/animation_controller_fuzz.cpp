// The animation controller reader (parameters, layers, states, transitions, behaviours, clips).
#include "fuzz_input.hpp"
#include "platform/animation/animator_controller.hpp"
#include "platform/runtime/assets.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        platform::animation::AnimatorController::parse(fuzz::as_text(data, size), "fuzz.json");
    } catch (const platform::AssetError&) {
    }
    return 0;
}
