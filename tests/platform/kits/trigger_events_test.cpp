// A trigger volume's scene event: the bound calls run when an object with the tag enters, once
// unless it repeats, and through a real physics step.
#include <gtest/gtest.h>

#include "platform/kits/trigger_events.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/runtime/engine.hpp"

using namespace platform;
using platform::kits::TriggerEvents;

namespace {

constexpr double frame_time = 1.0 / 60.0;

struct SceneEvent : ::testing::Test {
    Engine engine;
    GameObject& lamp = engine.create_object("Lamp");  // switched off by the event
    GameObject& volume = engine.create_object("Volume");
    TriggerEvents* events = nullptr;

    SceneEvent() {
        auto& box = volume.add_component<physics::BoxCollider>();
        box.set_is_trigger(true);
        box.set_size({2, 2, 2});
        events = &volume.add_component<TriggerEvents>();
        ui::MethodBinding off;
        off.target = &lamp;
        off.component = "GameObject";
        off.method = "SetActive";
        off.argument = ui::ArgumentKind::bool_value;
        off.bool_value = false;
        events->on_enter = {off};
    }
    // A small body with the tag, falling into the volume from above.
    GameObject& drop(const char* tag) {
        GameObject& body = engine.create_object(tag);
        body.set_tag(tag);
        body.transform().set_position({0, 3, 0});
        body.add_component<physics::SphereCollider>().set_radius(0.3f);
        body.add_component<physics::Rigidbody>();
        return body;
    }
};

TEST_F(SceneEvent, ThePlayerEnteringCallsTheBindings) {
    drop("Player");
    for (int i = 0; i < 90 && lamp.active_self(); ++i) engine.frame(frame_time);
    EXPECT_FALSE(lamp.active_self());
    EXPECT_TRUE(events->fired);
}

TEST_F(SceneEvent, OthersLeaveItQuiet) {
    drop("Untagged");
    for (int i = 0; i < 90; ++i) engine.frame(frame_time);
    EXPECT_TRUE(lamp.active_self());
    EXPECT_FALSE(events->fired);
}

TEST_F(SceneEvent, ItFiresOnceUnlessItRepeats) {
    auto& player = engine.create_object("P");
    player.set_tag("Player");
    auto& collider = player.add_component<physics::SphereCollider>();
    events->on_trigger_enter(collider);
    lamp.set_active(true);
    events->on_trigger_enter(collider);
    EXPECT_TRUE(lamp.active_self()) << "a second entry does nothing";
    events->repeat = true;
    events->on_trigger_enter(collider);
    EXPECT_FALSE(lamp.active_self());
}

}  // namespace
