// Reflection for the UI test probes, registered like game components are.
#include "platform/runtime/reflect.hpp"
#include "ui_fixture.hpp"

using ui_test::PointerProbe;
using ui_test::Probe;

AXESTORM_REGISTER_TYPE_NAMED(Probe, "UiProbe") {
    type.method("Ping", &Probe::Ping)
        .method("TakeInt", &Probe::TakeInt)
        .method("TakeFloat", &Probe::TakeFloat)
        .method("TakeText", &Probe::TakeText)
        .method("TakeBool", &Probe::TakeBool)
        .method("TakeLabel", &Probe::TakeLabel)
        .method("Boom", &Probe::Boom);
}

AXESTORM_REGISTER_TYPE_NAMED(PointerProbe, "UiPointerProbe") {}
