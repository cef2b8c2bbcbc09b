/*
 * Checks what the physics world tells game objects about touching, and what it keeps true as
 * colliders come, go and change owner. Tests attach ContactLog components, run a number of steps,
 * then compare the names each log gathered. Because the logs only grow, an exact list also proves
 * that nothing was reported twice. Where no report is expected, positions, overlap queries and the
 * world's own membership and body counts are checked instead. Several checks run without a step in
 * between, so those changes must show at once.
 */
#include <cmath>

#include "physics_fixture.hpp"

namespace test {
namespace {

using Contacts = PhysicsTest;

// Keeps the order of the query's result and turns an empty result into an empty list. Each pointer
// is followed, so none may be null.
std::vector<std::string> names_of(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (Collider* c : colliders) out.push_back(c->game_object().name());
    return out;
}

TEST_F(Contacts, SolidCollisionReachesBothSidesOnce) {
    GameObject& ground = floor();
    auto& ground_log = ground.add_component<ContactLog>();
    GameObject& crate = box("crate", {0, 2, 0}, {1, 1, 1}, true);
    auto& crate_log = crate.add_component<ContactLog>();
    steps(150);  // falls, bounces a little, comes to rest
    // Asserted rather than expected, since the lines below read the first entry of `last` in both
    // logs.
    ASSERT_EQ(crate_log.collisions, std::vector<std::string>{"floor"});
    ASSERT_EQ(ground_log.collisions, std::vector<std::string>{"crate"});

    // Each side gets its own view of the contact: the collider and rigid body are the other
    // object's, and the normal and velocity are turned to suit the receiver.
    const Collision& on_crate = crate_log.last.front();
    EXPECT_EQ(on_crate.collider.get(), ground.get_component<Collider>());
    EXPECT_FALSE(on_crate.rigidbody) << "the floor has no rigid body";
    ASSERT_FALSE(on_crate.contacts.empty());
    EXPECT_GT(on_crate.contacts.front().normal.y, 0.9f) << "normals point at the receiver";
    // The other body's velocity less the receiver's: a still floor minus a crate moving down gives
    // a positive y.
    EXPECT_GT(on_crate.relative_velocity.y, 1.0f) << "the floor came up at the falling crate";
    const Collision& on_ground = ground_log.last.front();
    EXPECT_EQ(on_ground.rigidbody.get(), crate.get_component<Rigidbody>());
    EXPECT_LT(on_ground.contacts.front().normal.y, -0.9f);
}

TEST_F(Contacts, StaticCollidersDoNotReportEachOther) {
    auto& a = box("a", {0, 0, 0}, {2, 2, 2}).add_component<ContactLog>();
    // Spans -0.5 to 1.5 in x while the first spans -1 to 1, so the two overlap deeply and still
    // stay silent.
    auto& b = box("b", {0.5f, 0, 0}, {2, 2, 2}).add_component<ContactLog>();
    steps(5);
    EXPECT_TRUE(a.collisions.empty());
    EXPECT_TRUE(b.collisions.empty());
}

TEST_F(Contacts, TriggerReportsABodyAndAMoverEnteringOnceEach) {
    GameObject& zone = box("zone", {0, 0, 0}, {2, 2, 2}, false, true);
    auto& zone_log = zone.add_component<ContactLog>();

    // Offset in z to miss the walker: radii of 0.25 and 0.3 add up to 0.55, less than the 0.6
    // between their paths. Otherwise the two could collide inside the zone.
    GameObject& rock = ball("rock", {0, 3, 0.6f}, 0.25f);  // falls straight through the volume
    auto& rock_log = rock.add_component<ContactLog>();
    GameObject& walker = engine.create_object("walker");
    walker.transform().set_position({-6, 0, 0});
    auto& mover = walker.add_component<CharacterController>();
    mover.set_height(1);
    mover.set_radius(0.3f);
    auto& walker_log = walker.add_component<ContactLog>();

    for (int i = 0; i < 120; ++i) {
        // 120 moves of 0.08 are 9.6 units, from -6 to about 3.6, well past the zone's far face at
        // x = 1.
        mover.move({0.08f, 0, 0});  // across the volume and out the other side
        steps(1);
    }
    EXPECT_LT(rock.transform().position().y, -3.0f) << "a trigger does not hold the body up";
    EXPECT_GT(walker.transform().position().x, 2.0f);
    // The order is fixed by the distances: the walker needs about 59 frames to cover the 4.7 units
    // to the zone, and the rock falls its 1.75 units sooner.
    EXPECT_EQ(zone_log.triggers, (std::vector<std::string>{"rock", "walker"}));
    EXPECT_EQ(rock_log.triggers, std::vector<std::string>{"zone"});
    EXPECT_EQ(walker_log.triggers, std::vector<std::string>{"zone"});
    EXPECT_TRUE(zone_log.collisions.empty());
}

TEST_F(Contacts, DeactivatingRemovesFromTheWorldAndReactivatingRestores) {
    GameObject& ground = floor();
    GameObject& crate = box("crate", {0, 0.5f, 0}, {1, 1, 1}, true);
    auto& log = crate.add_component<ContactLog>();
    steps(30);
    ASSERT_EQ(log.collisions.size(), 1u);
    EXPECT_TRUE(world().contains(crate));

    crate.set_active(false);
    // No step has run since the switch, so the body must leave the world within set_active()
    // itself. The same goes for coming back.
    EXPECT_FALSE(world().contains(crate));
    steps(5);
    crate.set_active(true);
    EXPECT_TRUE(world().contains(crate));
    steps(5);
    EXPECT_EQ(log.collisions.size(), 2u) << "the pair was forgotten while the crate was away";

    ground.set_active(false);
    steps(30);
    EXPECT_LT(crate.transform().position().y, -1.0f) << "without the floor the crate falls";
    // The crate is lifted back before the floor returns, or the floor would appear above it and
    // have nothing to catch.
    crate.transform().set_position({0, 0.5f, 0});
    ground.set_active(true);
    steps(30);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

// The hook destroys the object it hit and switches off its own while contacts are still being
// handed out, so delivery has to cope with both sides of a contact going away.
TEST_F(Contacts, HooksThatDestroyOrDeactivateDoNotBreakTheQueue) {
    struct Vanish : Component {
        void on_collision_enter(const Collision& c) override {
            engine().destroy(c.game_object());
            game_object().set_active(false);
        }
    };
    floor();
    GameObject& a = box("a", {0, 1, 0}, {1, 1, 1}, true);
    a.add_component<Vanish>();
    // Starts at the same height as the first box, so both land on the one floor at about the same
    // time and one hook can run when the other has already destroyed it.
    GameObject& b = box("b", {3, 1, 0}, {1, 1, 1}, true);
    b.add_component<Vanish>();
    steps(60);
    EXPECT_FALSE(a.active_self());
    EXPECT_EQ(engine.find("floor"), nullptr);
}

TEST_F(Contacts, LayersThatDoNotCollidePassThrough) {
    world().set_layers_collide(0, 9, false);
    floor();
    GameObject& ghost = box("ghost", {0, 1, 0}, {1, 1, 1}, true);
    // Set after the box already has its body, so the new layer must reach a body that is in the
    // world.
    ghost.set_layer(9);
    GameObject& crate = box("crate", {3, 1, 0}, {1, 1, 1}, true);
    steps(60);
    EXPECT_LT(ghost.transform().position().y, -1.0f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    // Asked with the layers swapped: the rule has no direction. The next line shows that layer 9
    // still collides with itself.
    EXPECT_FALSE(world().layers_collide(9, 0));
    EXPECT_TRUE(world().layers_collide(9, 9));
}

TEST_F(Contacts, CollidersBelowARigidBodyBecomePartOfIt) {
    floor();
    GameObject& cart = engine.create_object("cart");
    cart.transform().set_position({0, 3, 0});
    cart.add_component<Rigidbody>();
    auto& cart_log = cart.add_component<ContactLog>();
    GameObject& wheel = engine.create_object("wheel", &cart);
    wheel.transform().set_local_position({0, -1, 0});
    wheel.add_component<SphereCollider>().set_radius(0.5f);
    auto& wheel_log = wheel.add_component<ContactLog>();
    // One body for the floor and one for the cart. A wheel with its own body would make three.
    EXPECT_EQ(world().body_count(), 2u) << "the wheel adds to the cart's body";

    steps(100);
    // The wheel hangs one below the cart and has a radius of 0.5, so the cart comes to rest at
    // 1.5.
    EXPECT_NEAR(cart.transform().position().y, 1.5f, 0.05f) << "resting on its wheel";
    EXPECT_NEAR(wheel.transform().position().y, 0.5f, 0.05f);
    // One touch is heard twice, by the object that holds the collider and by the object that holds
    // the rigid body.
    EXPECT_EQ(wheel_log.collisions, std::vector<std::string>{"floor"});
    EXPECT_EQ(cart_log.collisions, std::vector<std::string>{"floor"});
    // Queries name the collider that was hit, even when it belongs to a body further up.
    EXPECT_EQ(overlap_sphere(engine, wheel.transform().position(), 0.1f).front(), wheel.get_component<Collider>());

    // Without its rigid body the wheel is a collider of its own again, and the cart stays put.
    engine.destroy(*cart.get_component<Rigidbody>());
    steps(1);
    // Still two, but now the floor and the wheel: the cart has no collider of its own and so no
    // body.
    EXPECT_EQ(world().body_count(), 2u);
    EXPECT_TRUE(world().contains(wheel));
    const Vec3 rest = cart.transform().position();
    steps(20);
    expect_near(cart.transform().position(), rest, 1e-5f);
}

TEST_F(Contacts, CarriedPartsFollowTheirObjectsAndLeaveWithThem) {
    floor();
    GameObject& cart = engine.create_object("cart");
    cart.transform().set_position({0, 1, 0});
    // Without gravity the cart would stay at y = 1 in any case, but no step runs in this test:
    // each query must see the transforms as they are now.
    cart.add_component<Rigidbody>().set_use_gravity(false);
    GameObject& plank = engine.create_object("plank", &cart);
    plank.add_component<BoxCollider>();
    // Moved after the collider was added, so the part has to follow its object to x = 5 and not
    // stay where it was attached.
    plank.transform().set_local_position({5, 0, 0});
    EXPECT_EQ(names_of(overlap_sphere(engine, {5, 1, 0}, 0.1f)), std::vector<std::string>{"plank"});
    plank.set_active(false);
    EXPECT_TRUE(overlap_sphere(engine, {5, 1, 0}, 0.1f).empty());
    plank.set_active(true);
    plank.transform().set_parent(nullptr);
    plank.transform().set_position({-5, 1, 0});
    EXPECT_EQ(names_of(overlap_sphere(engine, {-5, 1, 0}, 0.1f)), std::vector<std::string>{"plank"});
    EXPECT_TRUE(world().contains(plank)) << "moved out from under the cart, it has a body of its own";
}

TEST_F(Contacts, KinematicBodyMovedByCodeHitsAStaticCollider) {
    // A thrown weapon flown by code striking a building.
    GameObject& building = box("building", {0, 0, 5}, {2, 2, 2});
    auto& building_log = building.add_component<ContactLog>();
    GameObject& axe = box("axe", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    axe.get_component<Rigidbody>()->set_is_kinematic(true);
    // 30 moves of 0.2 carry the axe 6 units. Its front meets the building's face at z = 4 after
    // about 19 of them, and the remaining frames inside the building must not add reports.
    for (int i = 0; i < 30; ++i) {
        axe.transform().translate({0, 0, 0.2f}, Space::world);
        steps(1);
    }
    EXPECT_EQ(building_log.collisions, std::vector<std::string>{"axe"});
    EXPECT_EQ(building_log.last.front().rigidbody.get(), axe.get_component<Rigidbody>());
}

TEST_F(Contacts, ValuesThatAreNotNumbersLeaveTheWorldWorking) {
    floor();
    GameObject& broken = box("broken", {0, 2, 0}, {0, 0, 0}, true);
    GameObject& crate = box("crate", {3, 2, 0}, {1, 1, 1}, true);
    // The box already has zero size, and now its position is not a number either. The crate and
    // the query below show that neither spreads to other bodies.
    broken.transform().set_position({std::nanf(""), 0, 0});
    steps(100);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(overlap_sphere(engine, {3, 0.5f, 0}, 0.1f).size(), 1u);
}

TEST_F(Contacts, ObjectWithSolidAndTriggerCollidersUsesBoth) {
    floor();
    GameObject& guard = box("guard", {0, 0.5f, 0}, {1, 1, 1}, true);
    auto& sense = guard.add_component<SphereCollider>();
    sense.set_radius(3);
    sense.set_is_trigger(true);
    auto& log = guard.add_component<ContactLog>();
    // Starts about 4 units from the guard, outside the sensing radius of 3, and lands about 2
    // away. It therefore enters after the floor, which the sphere reaches from the start.
    GameObject& rock = ball("rock", {2, 4, 0}, 0.25f);
    steps(100);
    EXPECT_NEAR(guard.transform().position().y, 0.5f, 0.05f) << "the solid box still rests on the floor";
    EXPECT_NEAR(rock.transform().position().y, 0.25f, 0.05f);
    EXPECT_EQ(log.triggers, (std::vector<std::string>{"floor", "rock"})) << "the sensing sphere notices both";
    EXPECT_EQ(log.collisions, std::vector<std::string>{"floor"});
    // 2.5 from the guard is inside the sphere but well outside the box, so only the trigger can
    // answer, and the query must ask for triggers to be included.
    EXPECT_EQ(names_of(overlap_sphere(engine, {0, 0.5f, 2.5f}, 0.1f, all_layers, TriggerQuery::collide)),
              std::vector<std::string>{"guard"});

    // Switches off one collider only. The guard itself stays active, so the empty result comes
    // from the sphere alone.
    sense.set_enabled(false);
    EXPECT_TRUE(overlap_sphere(engine, {0, 0.5f, 2.5f}, 0.1f, all_layers, TriggerQuery::collide).empty());
}

}  // namespace
}  // namespace test
