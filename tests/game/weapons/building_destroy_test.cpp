// Destructible targets: only "Punch" hits count; a building falls on its 4th or 5th hit and is
// counted once; a tank turns into its wreck; a jet goes back to its route's start until the
// remaining count is exactly zero, then vanishes with its route.
#include <set>

#include <gtest/gtest.h>

#include "game/enemies/Waypoints.hpp"
#include "game/level_stage.hpp"
#include "game/weapons/BuildingDestroy.hpp"
#include "game/weapons/Delete_Timer_CS.hpp"
#include "game/weapons/Destorypart.hpp"
#include "game/weapons/SelfDestruct.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/runtime/reflection.hpp"

namespace {

using namespace platform;
using level_test::take_trigger;

// Feeds hand-made collisions straight into BuildingDestroy::on_collision_enter and reads the
// outcome from health, the animator's triggers, the active flags and the stage counter. Set-up
// starts mission 1 with a count of 3, and the tests create their own targets and strike them with
// the axe or the rock. The counter is shared by all targets within a test, so loops that build
// several targets reset it with remaining(). JetTest and WreckTest add a waypoint route and a
// wreck template to this fixture. Only the wreck and timed-removal tests need the engine to
// advance.
struct BuildingDestroyTest : ::testing::Test {
    Engine engine;
    level_test::Stage stage{engine};
    // Members are initialised in declaration order, and striker() uses engine, so both strikers
    // must stay declared below it.
    GameObject& axe = striker("Axe", "Punch");
    GameObject& rock = striker("Rock", "Untagged");

    BuildingDestroyTest() {
        stage.play(1);
        remaining(3);
    }

    // The collider is required: hit() passes it on as the one thing the target learns about its
    // striker.
    GameObject& striker(const char* name, const char* tag) {
        GameObject& o = engine.create_object(name);
        o.set_tag(tag);
        o.add_component<physics::BoxCollider>();
        return o;
    }
    // The maximum is set before the value, so the new value never exceeds the maximum in force at
    // that moment.
    void remaining(float count) {
        stage.counter->set_max_value(count);
        stage.counter->set_value(count);
    }
    float counter() const { return stage.counter->value(); }
    // Calls the handler directly, so a disabled or inactive target still receives the hit.
    // Repeated-hit checks therefore test the target's own guard and not the engine's event
    // dispatch.
    static void hit(BuildingDestroy& target, GameObject& by) {
        Collision collision;
        collision.collider = by.get_component<Collider>();
        target.on_collision_enter(collision);
    }

    // Each call adds another building under mission 1. The controller declares just the two
    // triggers the target fires, and a test reads and clears them with take_trigger.
    BuildingDestroy& building(float health = 100) {
        GameObject& o = engine.create_object("Building", stage.missions[1]);
        o.add_component<physics::BoxCollider>();
        auto& animator = o.add_component<animation::Animator>();
        animator.set_controller(level_test::parameters_only({{"red", "trigger"}, {"move", "trigger"}}));
        auto& target = o.add_component<BuildingDestroy>();
        target.health = health;
        target._anim = &animator;
        return target;
    }
};

TEST_F(BuildingDestroyTest, AHitByAnythingButPunchOnlyWritesTheFirstLogLine) {
    BuildingDestroy& target = building();
    level_test::LogWindow log;
    hit(target, rock);
    EXPECT_FLOAT_EQ(target.health, 100);
    EXPECT_FALSE(target.once_called());
    EXPECT_FALSE(take_trigger(*target._anim, "red"));
    EXPECT_FLOAT_EQ(counter(), 3);
    EXPECT_EQ(log.count("Here Rock"), 1u);
    EXPECT_EQ(log.count("colisiono with ReachedPoint"), 0u);
}

// Damage is a whole number from 20 to 29. Three hits take at most 87 of the 100 points, so the 4th
// is the earliest that can fell it; five take at least 100, so the 5th is the latest.
TEST_F(BuildingDestroyTest, ABuildingFallsOnItsFourthOrFifthHitAndIsCountedOnce) {
    std::set<int> falls_on;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        // A fixed seed per pass makes the damage rolls repeatable, and a failure can be rerun from
        // the seed in the trace.
        engine.random().seed(seed);
        remaining(3);
        BuildingDestroy& target = building();
        int hits = 0;
        // The limit of 10 ends the loop even if the building never becomes disabled.
        while (target.enabled() && hits < 10) {
            const float before = target.health;
            hit(target, axe);
            ++hits;
            const float taken = before - target.health;
            EXPECT_GE(taken, 20);
            EXPECT_LE(taken, 29);
            EXPECT_EQ(taken, float(int(taken))) << "whole points";
            EXPECT_TRUE(take_trigger(*target._anim, "red")) << "hit reaction on every damaging hit";
            // Compared with the state after the hit: "move" must be absent while the building
            // stands and present on the hit that disables it.
            EXPECT_EQ(take_trigger(*target._anim, "move"), !target.enabled()) << "collapse on destruction only";
        }
        falls_on.insert(hits);
        EXPECT_TRUE(hits == 4 || hits == 5) << hits;
        EXPECT_TRUE(target.once_called());
        EXPECT_LE(target.health, 0);
        EXPECT_FLOAT_EQ(counter(), 2);

        // A fallen building takes nothing more and is not counted again.
        const float health = target.health;
        for (int more = 0; more < 3; ++more) hit(target, axe);
        EXPECT_FLOAT_EQ(target.health, health);
        EXPECT_FLOAT_EQ(counter(), 2);
        EXPECT_FALSE(take_trigger(*target._anim, "red"));
        EXPECT_FALSE(take_trigger(*target._anim, "move"));
    }
    // Both outcomes must turn up among the 24 seeds; a constant damage value would yield one of
    // them and fail here.
    EXPECT_EQ(falls_on, (std::set<int>{4, 5}));
}

// Damage is applied before health is tested, so a start at or below zero still needs one hit. From
// 0 the result is at most -20, from -15 at most -35.
TEST_F(BuildingDestroyTest, ABuildingWithNoHealthInItsDataFallsOnTheFirstHit) {
    for (float health : {0.0f, -15.0f}) {
        SCOPED_TRACE(health);
        remaining(3);
        BuildingDestroy& target = building(health);
        hit(target, axe);
        EXPECT_TRUE(target.once_called());
        EXPECT_FALSE(target.enabled());
        EXPECT_LE(target.health, health - 20);
        EXPECT_TRUE(take_trigger(*target._anim, "move"));
        EXPECT_FLOAT_EQ(counter(), 2);
    }
}

TEST_F(BuildingDestroyTest, ABuildingWithoutAnimatorIsStillCountedAndDisabled) {
    // With 10 points even the smallest hit of 20 fells it, so one hit reaches the collapse code
    // with no animator set.
    BuildingDestroy& target = building(10);
    target._anim = nullptr;
    hit(target, axe);
    EXPECT_TRUE(target.once_called());
    EXPECT_FALSE(target.enabled());
    EXPECT_FLOAT_EQ(counter(), 2);
}

TEST_F(BuildingDestroyTest, ATankIsDeactivatedAndItsWreckSpawnedUprightWhereItStood) {
    GameObject& tank = engine.create_object("Tank", stage.missions[1]);
    tank.transform().set_position({4, 0.5f, -7});
    // Turned and tilted on purpose: the wreck must take over the position but not this rotation.
    tank.transform().set_euler_angles({0, 180, 10});
    tank.add_component<physics::BoxCollider>();
    auto& target = tank.add_component<BuildingDestroy>();
    target.tank = true;
    target._TankDestory = Assets::load<Template>("templates/TankWreck.json");

    hit(target, axe);
    EXPECT_FALSE(tank.active_self());
    EXPECT_FLOAT_EQ(counter(), 2);
    GameObject* wreck = engine.find("TankWreck(Clone)");
    ASSERT_NE(wreck, nullptr);
    // The wreck is a root object, not a child of the mission the tank belonged to.
    EXPECT_EQ(wreck->parent(), nullptr);
    EXPECT_LT(distance(wreck->transform().position(), Vec3{4, 0.5f, -7}), 1e-5f);
    // A quaternion and its negative describe the same rotation, hence the absolute value of the
    // dot product.
    EXPECT_NEAR(std::abs(dot(wreck->transform().rotation(), Quat::identity())), 1.0f, 1e-6f);

    // A tank without a wreck simply vanishes.
    GameObject& bare = engine.create_object("BareTank", stage.missions[1]);
    auto& bare_target = bare.add_component<BuildingDestroy>();
    bare_target.tank = true;
    hit(bare_target, axe);
    EXPECT_FALSE(bare.active_self());
    EXPECT_FLOAT_EQ(counter(), 1);
}

// Plain pointers to objects and components that the engine owns, valid as long as those objects
// live.
struct JetRoute {
    GameObject* route;
    Waypoints* mover;
    GameObject* jet;
    BuildingDestroy* target;
};

struct JetTest : BuildingDestroyTest {
    JetRoute make_route() {
        JetRoute r;
        r.route = &engine.create_object("JetRoute", stage.missions[1]);
        // Kept inactive until the waypoints, Damageobj and speed are filled in, so the mover is
        // not switched on half configured.
        r.route->set_active(false);
        // The points sit beside the route, not below it; as children they would move along with
        // the route they steer.
        GameObject& points = engine.create_object("Points", stage.missions[1]);
        r.jet = &engine.create_object("Jet", r.route);
        r.jet->add_component<physics::BoxCollider>();
        r.target = &r.jet->add_component<BuildingDestroy>();
        r.target->Jet = true;
        r.target->tank = true;  // a jet flag wins
        r.mover = &r.route->add_component<Waypoints>();
        for (Vec3 p : {Vec3{-10, 5, 20}, Vec3{10, 5, 20}, Vec3{10, 8, 30}}) {
            GameObject& w = engine.create_object("W", &points);
            w.transform().set_position(p);
            r.mover->waypoints.emplace_back(&w);
        }
        r.mover->Damageobj = r.jet;
        r.mover->speed = 5;
        r.route->set_active(true);
        return r;
    }
};

TEST_F(JetTest, ADestroyedJetRespawnsAtItsRouteStartWhileTargetsRemain) {
    JetRoute r = make_route();
    // Moves the route away from its first waypoint in both index and position, so that the reset
    // shows in each.
    r.mover->current = 2;
    r.route->transform().set_position({3, 7, 25});
    r.jet->set_active(false);  // shown again by the reset

    hit(*r.target, axe);
    EXPECT_FLOAT_EQ(counter(), 2);
    EXPECT_TRUE(r.route->active_self());
    EXPECT_TRUE(r.jet->active_self());
    EXPECT_LT(distance(r.route->transform().position(), Vec3{-10, 5, 20}), 1e-5f);
    EXPECT_EQ(r.mover->current, 0);
    EXPECT_FLOAT_EQ(r.target->health, 100);
    EXPECT_FALSE(r.target->once_called());

    // The respawn cleared the once flag and restored health, so the same jet lowers the count
    // again, from 2 to 1.
    hit(*r.target, axe);
    EXPECT_FLOAT_EQ(counter(), 1) << "a respawned jet counts again";
    EXPECT_TRUE(r.route->active_self());
}

TEST_F(JetTest, AJetLeavingTheCountAtExactlyZeroVanishesWithItsRoute) {
    // From 1 the hit brings the count to 0; from 0 it must stay at 0 and not go negative. Both end
    // at exactly zero, so the jet is not sent back.
    for (float before : {1.0f, 0.0f}) {
        SCOPED_TRACE(before);
        remaining(3);
        // Changes the value alone and leaves the maximum at 3.
        stage.counter->set_value(before);
        JetRoute r = make_route();
        hit(*r.target, axe);
        EXPECT_FLOAT_EQ(counter(), 0);
        EXPECT_FALSE(r.route->active_self());
        EXPECT_TRUE(r.target->once_called());
    }
}

// With no Waypoints above it there is nothing to reset the jet, so the once flag stays set and the
// second hit leaves the count alone. Health still drops by 2000 a hit: 100, -1900, -3900.
TEST_F(JetTest, AJetWithoutARouteIsCountedOnceAndStays) {
    GameObject& jet = engine.create_object("LoneJet", stage.missions[1]);
    auto& target = jet.add_component<BuildingDestroy>();
    target.Jet = true;
    hit(target, axe);
    EXPECT_FLOAT_EQ(counter(), 2);
    EXPECT_TRUE(jet.active_self());
    EXPECT_TRUE(target.once_called());
    hit(target, axe);
    EXPECT_FLOAT_EQ(target.health, 100 - 4000) << "a jet loses health on every hit";
    EXPECT_FLOAT_EQ(counter(), 2);
}

// ---- the wreck's companions ------------------------------------------------------------------------

// A wreck of two pieces and a third one switched off, blown from the world point (10, 0, 0).
struct WreckTest : BuildingDestroyTest {
    std::shared_ptr<Template> wreck = std::make_shared<Template>();
    WreckTest() {
        // Both numbers of each pair are equal, so the blast point is the same on every run.
        wreck->root.name = "Wreck";
        wreck->root.components.push_back(component("Destorypart", {{"fX", Value(Vec2{10, 10})},
                                                                   {"fY", Value(Vec2{0, 0})},
                                                                   {"fZ", Value(Vec2{0, 0})}}));
        for (int i = 0; i < 3; ++i) {
            ObjectDesc piece;
            piece.name = "Piece" + std::to_string(i);
            piece.position = {0, 0.5f + float(i), 0};
            piece.active = i < 2;
            // Without gravity, any velocity a piece has after a frame comes from the blast.
            piece.components.push_back(component("Rigidbody", {{"use_gravity", Value(false)}}));
            piece.components.push_back(component("BoxCollider", {}));
            wreck->root.children.push_back(piece);
        }
    }
    // Builds a component description by looking up the type and its fields by name. The checks are
    // EXPECT because ASSERT cannot be used in a function that returns a value; an unknown type
    // leaves the field pointer null.
    static ComponentDesc component(const char* type, std::vector<std::pair<const char*, Value>> fields) {
        ComponentDesc c;
        c.type = TypeRegistry::instance().find(std::string_view(type));
        EXPECT_NE(c.type, nullptr) << type;
        for (auto& [name, value] : fields) {
            FieldDesc f;
            f.field = c.type ? c.type->find_field(name) : nullptr;
            EXPECT_NE(f.field, nullptr) << name;
            f.value = value;
            c.fields.push_back(f);
        }
        return c;
    }
    static Vec3 velocity_of(GameObject& wreck_object, int piece) {
        return wreck_object.children().at(std::size_t(piece))->get_component<physics::Rigidbody>()->velocity();
    }
};

// The wrecks stand 10 units to either side of x = 10. A point taken relative to each wreck would
// blow both the same way, so opposite directions prove it is a world position.
TEST_F(WreckTest, PiecesFlyFromAWorldPointWhereverTheWreckAppears) {
    GameObject& west = spawn(engine, *wreck, {0, 0, 0}, Quat::identity());
    GameObject& east = spawn(engine, *wreck, {20, 0, 0}, Quat::identity());
    engine.frame(level_test::frame_time);
    for (int piece = 0; piece < 2; ++piece) {
        SCOPED_TRACE(piece);
        EXPECT_LT(velocity_of(west, piece).x, -1.0f) << "west of the point: blown west";
        EXPECT_GT(velocity_of(east, piece).x, 1.0f) << "east of the point: blown east";
        EXPECT_GT(velocity_of(west, piece).y, 1.0f) << "lifted by the upwards modifier";
    }
    EXPECT_EQ(west.get_component<Destorypart>()->rigs.size(), 2u) << "inactive pieces are left out";
    EXPECT_EQ(velocity_of(west, 2), Vec3::zero());
}

TEST_F(WreckTest, TheTankWreckOfTheLevelScattersWhenItAppears) {
    GameObject& tank_wreck = spawn(engine, *Assets::load<Template>("templates/TankWreck.json"), {5, 0, 5},
                                   Quat::identity());
    engine.frame(level_test::frame_time);
    auto bodies = tank_wreck.get_components_in_children<physics::Rigidbody>();
    // Without this check the loop below would pass on a wreck that has no bodies.
    ASSERT_FALSE(bodies.empty());
    for (auto* body : bodies) EXPECT_GT(length(body->velocity()), 1.0f) << body->game_object().name();
}

TEST_F(BuildingDestroyTest, TimedRemovalOfEffectsAndWrecks) {
    GameObject& kept = engine.create_object("Kept");
    kept.add_component<SelfDestruct>().selfdestruct_in = 0;
    GameObject& smoke = engine.create_object("Smoke");
    smoke.add_component<SelfDestruct>().selfdestruct_in = 1;
    GameObject& sparks = engine.create_object("Sparks");
    sparks.add_component<Delete_Timer_CS>();
    // Ref turns false once its object is destroyed, where the plain references above would dangle.
    Ref<GameObject> kept_ref(kept), smoke_ref(smoke), sparks_ref(sparks);

    // The checks fall at 0.9, 1.1, 2.1 and 12.1 seconds, on both sides of the one-second and
    // two-second limits.
    stage.run_for(0.9);
    EXPECT_TRUE(smoke_ref);
    stage.run_for(0.2);
    EXPECT_FALSE(smoke_ref);
    EXPECT_TRUE(sparks_ref);
    stage.run_for(1.0);
    EXPECT_FALSE(sparks_ref) << "two seconds by default";
    stage.run_for(10);
    EXPECT_TRUE(kept_ref) << "0 means never";
}

}  // namespace
