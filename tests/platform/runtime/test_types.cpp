// Reflection for the test components, registered like game components are.
#include "platform/runtime/reflect.hpp"
#include "recorder.hpp"

using test::Quiet;
using test::Recorder;

// Each string is the name a member is reached by, and the member pointer beside it supplies the
// type and the access.
AXESTORM_REGISTER_COMPONENT(Recorder) {
    type.field("label", &Recorder::label).method("Ping", &Recorder::Ping).method("Say", &Recorder::Say);
}

AXESTORM_REGISTER_COMPONENT(Quiet) { type.field("label", &Quiet::label).method("Ping", &Quiet::Ping); }

// A component with one field of every kind scene data can assign.
struct Tuning {
    float speed = 0;
    std::vector<int> steps;
};
// Tuning is no component, so it is registered as a record; Linker holds it both singly and in a
// list.
AXESTORM_REGISTER_RECORD(Tuning) { type.field("speed", &Tuning::speed).field("steps", &Tuning::steps); }

enum class Side { left, right };
// A bare call can't stand at namespace scope, so initialising this constant is what runs the
// registration.
static const bool side_registered = [] {
    platform::register_enum<Side>("Side", {{"Left", Side::left}, {"Right", Side::right}});
    return true;
}();

struct Linker : platform::Component {
    // Plain values start at false, zero or the first enumerator, so assigning anything else shows.
    bool flag = false;
    int count = 0;
    float ratio = 0;
    std::string text;
    platform::Vec3 offset;
    platform::Color tint;
    Side side = Side::left;
    platform::Ref<platform::GameObject> target;
    platform::Ref<Recorder> recorder;
    std::vector<platform::Ref<platform::GameObject>> targets;
    Tuning tuning;
    std::vector<Tuning> tunings;
};
// A member added to Linker must be listed here as well, or it can't be reached by name.
AXESTORM_REGISTER_COMPONENT(Linker) {
    type.field("flag", &Linker::flag)
        .field("count", &Linker::count)
        .field("ratio", &Linker::ratio)
        .field("text", &Linker::text)
        .field("offset", &Linker::offset)
        .field("tint", &Linker::tint)
        .field("side", &Linker::side)
        .field("target", &Linker::target)
        .field("recorder", &Linker::recorder)
        .field("targets", &Linker::targets)
        .field("tuning", &Linker::tuning)
        .field("tunings", &Linker::tunings);
}

namespace test {
// Linker is defined in this source file alone, so other tests receive it as a plain Component and
// need reflection to get at its fields.
platform::Component* linker_of(platform::GameObject& o) { return o.get_component<Linker>(); }
}
