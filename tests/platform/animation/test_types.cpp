// Reflection for the test components and behaviours.
#include "animation_fixture.hpp"
#include "platform/runtime/reflect.hpp"

AXESTORM_REGISTER_TYPE_NAMED(test::EventSink, "EventSink") {
    type.method("OnStep", &test::EventSink::OnStep)
        .method("Ping", &test::EventSink::Ping)
        .method("Amount", &test::EventSink::Amount);
}
