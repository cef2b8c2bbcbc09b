// Reflection for the UI test probes, registered like game components are.
#include <fstream>

#include "platform/runtime/reflect.hpp"
#include "ui_fixture.hpp"

using ui_test::PointerProbe;
using ui_test::Probe;

// Bindings and scene data refer to the probe by the name "UiProbe" and by these method strings, so
// renaming one breaks them.
AXESTORM_REGISTER_TYPE_NAMED(Probe, "UiProbe") {
    type.method("Ping", &Probe::Ping)
        .method("TakeInt", &Probe::TakeInt)
        .method("TakeFloat", &Probe::TakeFloat)
        .method("TakeText", &Probe::TakeText)
        .method("TakeBool", &Probe::TakeBool)
        .method("TakeLabel", &Probe::TakeLabel)
        .method("TakeClip", &Probe::TakeClip)
        .method("Boom", &Probe::Boom);
}

// Needs no methods, since the events arrive through the virtual pointer hooks.
AXESTORM_REGISTER_TYPE_NAMED(PointerProbe, "UiPointerProbe") {}

static const platform::AssetLoaderRegistration<ui_test::ProbeClip> probe_clip_loader([](const std::filesystem::path& file) {
    auto clip = std::make_shared<ui_test::ProbeClip>();
    std::ifstream in(file);
    // Throwing keeps an unreadable file apart from an empty one, which yields a clip with an empty
    // line.
    if (!in) throw platform::AssetError(file.string() + ": cannot be read");
    std::getline(in, clip->line);
    return clip;
});
