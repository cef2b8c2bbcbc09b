// Bodies leaving the world take exactly their own broadphase pairs and their own place among the
// moving bodies with them, without Bullet's scan of every pair in the world, and nothing they
// leave behind points at them.
#define AXESTORM_PLATFORM_INTERNALS
#include "platform/physics/internal/world_state.hpp"

#include <map>
#include <string>

#include "physics_fixture.hpp"

namespace test {
namespace {

using platform::physics::detail::body_of;
using platform::physics::detail::WorldState;

WorldState& state_of(Engine& scene) { return physics::world(scene).state(); }

// Every object's pair count is the number of pairs it is really in, and every pair and contact
// manifold is between objects still in the world.
void expect_consistent(Engine& scene) {
        WorldState& s = state_of(scene);
        std::map<const btCollisionObject*, int> in_world;
        const btCollisionObjectArray& objects = s.world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) in_world[objects[i]] = 0;
        const btBroadphasePairArray& pairs = s.pairs.getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i)
            for (const btBroadphaseProxy* p : {pairs[i].m_pProxy0, pairs[i].m_pProxy1}) {
                auto it = in_world.find(static_cast<const btCollisionObject*>(p->m_clientObject));
                ASSERT_NE(it, in_world.end()) << "a pair with an object that left";
                ++it->second;
            }
        for (auto [object, count] : in_world)
            EXPECT_EQ(object->getUserIndex3(), count) << "pairs counted for '" << body_of(object)->object->name() << "'";
        for (int i = 0; i < s.dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = s.dispatcher.getManifoldByIndexInternal(i);
            EXPECT_TRUE(in_world.count(m->getBody0()) && in_world.count(m->getBody1())) << "a manifold of an object that left";
        }
        // Each moving body knows its place in Bullet's list of them.
        const auto& moving = s.world.getNonStaticRigidBodies();
        for (int i = 0; i < moving.size(); ++i) EXPECT_EQ(moving[i]->getUserIndex2(), i);
}

struct BodyRemoval : PhysicsTest {
    WorldState& state() { return state_of(engine); }
    std::size_t full_scans() { return state().pairs.full_scans; }
    int pair_count() { return state().pairs.getNumOverlappingPairs(); }
    void expect_consistent() { test::expect_consistent(engine); }

    // Crates in rows of six, a little apart, resting on a floor at y = 0.
    std::vector<GameObject*> crates_on_floor(int count) {
        std::vector<GameObject*> crates;
        for (int i = 0; i < count; ++i)
            crates.push_back(&box("crate" + std::to_string(i), {(i % 6 - 2.5f) * 1.5f, 0.5f, (i / 6 - 2.5f) * 1.5f}, {1, 1, 1}, true));
        return crates;
    }
};

// How a crate leaves, and whether the floor was made before the crates (so holds the lower id).
struct Leaving {
    const char* how;
    void (*remove)(Engine&, GameObject&);
    bool floor_first;
};

void PrintTo(const Leaving& leaving, std::ostream* out) { *out << leaving.how; }

struct BoxesLeavingAFloor : BodyRemoval, ::testing::WithParamInterface<Leaving> {};

TEST_P(BoxesLeavingAFloor, TakeOnlyTheirOwnPairs) {
    if (GetParam().floor_first) floor();
    std::vector<GameObject*> crates = crates_on_floor(36);
    if (!GetParam().floor_first) floor();
    steps(10);
    expect_consistent();
    const int before = pair_count();
    ASSERT_GE(before, 36) << "every crate pairs with the floor";

    for (int i = 0; i < 36; i += 2) GetParam().remove(engine, *crates[i]);
    steps(1);
    EXPECT_EQ(full_scans(), 0u) << "no scan of every pair";
    EXPECT_LT(pair_count(), before);
    expect_consistent();
    steps(30);
    for (int i = 1; i < 36; i += 2) EXPECT_NEAR(crates[i]->transform().position().y, 0.5f, 0.05f) << "still resting";
    expect_consistent();
}

void destroyed(Engine& e, GameObject& o) { e.destroy_immediate(o); }
void switched_off(Engine&, GameObject& o) { o.set_active(false); }
void collider_removed(Engine& e, GameObject& o) { e.destroy(*o.get_component<BoxCollider>()); }

INSTANTIATE_TEST_SUITE_P(Ways, BoxesLeavingAFloor,
                         ::testing::Values(Leaving{"destroyed", destroyed, true}, Leaving{"destroyed", destroyed, false},
                                           Leaving{"switched_off", switched_off, true},
                                           Leaving{"switched_off", switched_off, false},
                                           Leaving{"collider_removed", collider_removed, true},
                                           Leaving{"collider_removed", collider_removed, false}),
                         [](const auto& info) {
                             return std::string(info.param.how) + (info.param.floor_first ? "_floor_first" : "_floor_last");
                         });

TEST_F(BodyRemoval, ABodyMovedClearOfAPairBeforeLeavingStillTakesIt) {
    floor();
    GameObject& crate = box("crate", {0, 0.5f, 0}, {1, 1, 1}, true);
    GameObject& other = box("other", {3, 0.5f, 0}, {1, 1, 1}, true);
    steps(10);
    // Moved far away by code: its pair with the floor stays until the broadphase next looks.
    crate.transform().set_position({500, 0.5f, 0});
    world().sync_from_objects();
    engine.destroy_immediate(crate);
    EXPECT_EQ(full_scans(), 1u) << "the pair it left behind is found by Bullet's scan";
    expect_consistent();
    steps(30);
    EXPECT_NEAR(other.transform().position().y, 0.5f, 0.05f);
    expect_consistent();
}

TEST_F(BodyRemoval, StaticAndMovingBodiesLeaveInAnyOrderKeepingTheMovingListExact) {
    floor();
    std::vector<GameObject*> crates = crates_on_floor(12);
    GameObject& wall = box("wall", {0, 1, 6}, {10, 2, 1});
    steps(5);
    engine.destroy_immediate(*crates[0]);   // the first moving body
    engine.destroy_immediate(*crates[11]);  // the last
    engine.destroy_immediate(wall);         // a static one, never on the list
    engine.destroy_immediate(*crates[5]);
    crates[7]->get_component<Rigidbody>()->set_is_kinematic(true);  // leaves and comes back
    expect_consistent();
    EXPECT_EQ(state().world.getNonStaticRigidBodies().size(), 9) << "the nine crates left, the kinematic one too";
    steps(20);
    expect_consistent();
    EXPECT_EQ(full_scans(), 0u);
}

}  // namespace
}  // namespace test
