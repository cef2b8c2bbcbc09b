#include <gtest/gtest.h>

#include "platform/runtime/engine.hpp"
#include "recorder.hpp"

using namespace platform;

namespace {

TEST(Handles, EachEngineKeepsItsObjectsInItsOwnTable) {
    Engine a;
    const std::size_t a_before = a.handles().in_use();
    GameObject& in_a = a.create_object("A");
    {
        Engine b;
        const std::size_t b_before = b.handles().in_use();
        GameObject& in_b = b.create_object("B");
        in_b.add_component<test::Quiet>();
        EXPECT_EQ(b.handles().in_use(), b_before + 2);
        EXPECT_EQ(a.handles().in_use(), a_before + 1);
        EXPECT_NE(in_a.handle_view(), in_b.handle_view());
        // Made while b is current, the component still joins a's table when it joins a's object.
        Component& late = in_a.add_component<test::Quiet>();
        EXPECT_EQ(late.handle_view(), a.handles().view());
        EXPECT_EQ(b.handles().in_use(), b_before + 2);
    }
    EXPECT_EQ(a.handles().in_use(), a_before + 2);
    Ref<test::Quiet> late(in_a.get_component<test::Quiet>());
    EXPECT_TRUE(late);
    a.destroy_immediate(in_a);
    EXPECT_EQ(a.handles().in_use(), a_before);
    EXPECT_FALSE(late);
}

TEST(Handles, AHandleThatOutlivesItsEngineReadsEmpty) {
    Ref<GameObject> object;
    Ref<Component> attached;
    Ref<test::Quiet> loose_ref;
    std::unique_ptr<test::Quiet> loose;  // made while the engine runs, never attached, outlives it
    {
        Engine engine;
        GameObject& o = engine.create_object("O");
        object = &o;
        attached = &o.add_component<test::Quiet>();
        loose = std::make_unique<test::Quiet>();
        loose_ref = loose.get();
        EXPECT_TRUE(object && attached && loose_ref);
    }
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_EQ(attached.get(), nullptr);
    EXPECT_EQ(loose_ref.get(), nullptr);
    EXPECT_THROW(object->name(), NullReference);
    // A new engine (perhaps where the old one was) gives the old handles nothing to find.
    Engine next;
    for (int i = 0; i < 4; ++i) next.create_object("N").add_component<test::Quiet>();
    EXPECT_FALSE(object || attached || loose_ref);
    loose.reset();  // its engine's table is gone; letting go of it is still safe
    EXPECT_EQ(next.handles().in_use(), 1u + 8u);
}

TEST(Handles, ObjectsMadeWithNoEngineRunningKeepWorkingHandlesWhateverEnginesComeAndGo) {
    ASSERT_FALSE(Engine::has_current());
    auto loose = std::make_unique<test::Quiet>();
    Ref<test::Quiet> ref(loose.get());
    EXPECT_EQ(ref.get(), loose.get());
    { Engine passing; }
    EXPECT_EQ(ref.get(), loose.get());
    loose.reset();
    EXPECT_FALSE(ref);
}

}  // namespace
