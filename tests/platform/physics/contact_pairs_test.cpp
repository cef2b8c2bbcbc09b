// Which pairs count as newly touching from one step to the next, with crowds on one body, bodies
// shaped from several colliders, and bodies that leave the world while something rests on them.
#include <algorithm>
#include <string>

#include "physics_fixture.hpp"

namespace test {
namespace {

using ContactPairs = PhysicsTest;

// Creation order decides which body of a pair has the lower id, so both orders are run to show
// that reporting does not depend on it.
TEST_F(ContactPairs, EveryBoxOnAFloorIsReportedOnceWhicheverWasCreatedFirst) {
    for (bool floor_first : {true, false}) {
        SCOPED_TRACE(floor_first ? "floor first" : "floor last");
        Engine scene;  // a fresh world each time, so ids start over
        auto make_floor = [&] {
            GameObject& f = scene.create_object("floor");
            f.transform().set_position({0, -0.5f, 0});
            f.add_component<BoxCollider>().set_size({40, 1, 40});
            return &f.add_component<ContactLog>();
        };
        // Exactly one of the two make_floor() calls runs in each pass, and `floor_log` is null
        // until then.
        ContactLog* floor_log = floor_first ? make_floor() : nullptr;
        std::vector<ContactLog*> boxes;
        for (int i = 0; i < 48; ++i) {  // more pairs than the first table holds, so it grows mid-step
            GameObject& o = scene.create_object("box" + std::to_string(i));
            // Eight columns and six rows, 1.5 apart. Unit boxes leave gaps of 0.5, so no box
            // touches another and the floor is the only name a box can hear. Box 0 sits at x =
            // -5.25, z = -4.5, already resting at y = 0.5.
            o.transform().set_position({(i % 8 - 3.5f) * 1.5f, 0.5f, (i / 8 - 3) * 1.5f});
            o.add_component<BoxCollider>();
            o.add_component<Rigidbody>();
            boxes.push_back(&o.add_component<ContactLog>());
        }
        if (!floor_first) floor_log = make_floor();
        scene.run_frames(120, step);

        // The count catches a pair reported twice. The names are sorted before they are compared
        // because the order of reports within a step is not part of the rule.
        ASSERT_EQ(floor_log->collisions.size(), boxes.size());
        std::vector<std::string> expected;
        for (int i = 0; i < 48; ++i) expected.push_back("box" + std::to_string(i));
        std::vector<std::string> heard = floor_log->collisions;
        std::sort(heard.begin(), heard.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(heard, expected) << "each box once";
        for (ContactLog* box : boxes) EXPECT_EQ(box->collisions, std::vector<std::string>{"floor"});
    }
}

TEST_F(ContactPairs, ABodyOfSeveralCollidersTouchingWithAllOfThemIsReportedOnce) {
    GameObject& ground = floor();
    auto& ground_log = ground.add_component<ContactLog>();
    GameObject& cart = engine.create_object("cart");
    cart.transform().set_position({0, 1.5f, 0});
    cart.add_component<Rigidbody>();
    auto& cart_log = cart.add_component<ContactLog>();
    for (float x : {-1.0f, 1.0f}) {
        GameObject& wheel = engine.create_object("wheel", &cart);
        // Wheels one below the cart with radius 0.5 just touch the floor when the cart is at 1.5.
        // Both join the cart's body, so two touching shapes still make one pair.
        wheel.transform().set_local_position({x, -1, 0});
        wheel.add_component<SphereCollider>().set_radius(0.5f);
    }
    steps(100);
    EXPECT_NEAR(cart.transform().position().y, 1.5f, 0.05f) << "resting on both wheels";
    EXPECT_EQ(cart_log.collisions, std::vector<std::string>{"floor"});
    EXPECT_EQ(ground_log.collisions.size(), 1u);
}

TEST_F(ContactPairs, APairThatPartsAndMeetsAgainIsReportedAgain) {
    GameObject& ground = floor();
    auto& ground_log = ground.add_component<ContactLog>();
    GameObject& crate = box("crate", {0, 0.5f, 0}, {1, 1, 1}, true);
    steps(30);
    // The log is never cleared, so the counts below are running totals: 1 for the first landing,
    // then one more for each new meeting.
    ASSERT_EQ(ground_log.collisions.size(), 1u);

    crate.transform().set_position({0, 3, 0});  // lifted clear, falls back
    steps(60);
    EXPECT_EQ(ground_log.collisions.size(), 2u);

    // A body that leaves mid-contact is a new body when it comes back, and one in its place too.
    crate.set_active(false);
    // A step passes while the crate is out of the world, so its return is a new meeting and not a
    // continued one.
    steps(1);
    crate.set_active(true);
    steps(5);
    EXPECT_EQ(ground_log.collisions.size(), 3u);
    engine.destroy(crate);
    // Lets the destroyed crate leave before another is put in the same place.
    steps(1);
    box("crate", {0, 0.5f, 0}, {1, 1, 1}, true);
    steps(5);
    EXPECT_EQ(ground_log.collisions.size(), 4u);
}

TEST_F(ContactPairs, RemovingABodyWakesOnlyWhatRestsOnIt) {
    GameObject& near_floor = box("near floor", {0, -0.5f, 0}, {4, 1, 4});
    box("far floor", {20, -0.5f, 0}, {4, 1, 4});
    GameObject& resting = box("resting", {0, 0.5f, 0}, {1, 1, 1}, true);
    GameObject& far = box("far", {20, 0.5f, 0}, {1, 1, 1}, true);
    steps(200);  // long enough for both to fall asleep
    // Both must be asleep first, or the fall and the stillness checked below would prove nothing
    // about waking.
    ASSERT_TRUE(resting.get_component<Rigidbody>()->is_sleeping());
    ASSERT_TRUE(far.get_component<Rigidbody>()->is_sleeping());

    engine.destroy(near_floor);
    steps(30);
    // It rested at 0.5, so being below -0.5 means it has dropped more than its own height.
    EXPECT_LT(resting.transform().position().y, -0.5f) << "woken: nothing holds it up any more";
    EXPECT_TRUE(far.get_component<Rigidbody>()->is_sleeping()) << "nothing it touched went away";
    EXPECT_NEAR(far.transform().position().y, 0.5f, 0.05f);
}

TEST_F(ContactPairs, MovingAStaticColliderWakesWhatRestsOnIt) {
    GameObject& shelf = box("shelf", {0, -0.5f, 0}, {4, 1, 4});
    GameObject& crate = box("crate", {0, 0.5f, 0}, {1, 1, 1}, true);
    steps(200);
    ASSERT_TRUE(crate.get_component<Rigidbody>()->is_sleeping());
    // Moved through its transform and never removed, so the wake-up has to come from the move
    // itself. The top is now at -2.5, and half the crate's height above that gives the expected
    // -2.0.
    shelf.transform().set_position({0, -3, 0});
    steps(60);
    EXPECT_NEAR(crate.transform().position().y, -2.0f, 0.05f) << "fell onto the shelf's new place";
}

}  // namespace
}  // namespace test
