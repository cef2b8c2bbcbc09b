// Movers on a layer that never meets itself (a volley of bullets) sit in a broadphase tree of
// their own: they still meet everything else, are still found by queries, never pair with each
// other, and meet each other again once their layer is made to collide with itself.
#define AXESTORM_PLATFORM_INTERNALS
#include "platform/physics/internal/world_state.hpp"

#include <algorithm>
#include <string>

#include "physics_fixture.hpp"

namespace test {
namespace {

using platform::physics::detail::body_of;

constexpr int bullets_layer = 13;

struct CrowdTree : PhysicsTest {
    platform::physics::detail::WorldState& state() { return world().state(); }

    // A tight bunch of trigger balls falling on whatever is below them.
    std::vector<GameObject*> volley(int count, Vec3 at) {
        std::vector<GameObject*> balls;
        for (int i = 0; i < count; ++i) {
            GameObject& o = engine.create_object("bullet" + std::to_string(i));
            o.set_layer(bullets_layer);
            o.transform().set_position(at + Vec3{0.05f * float(i % 4), 0.05f * float(i / 16), 0.05f * float(i / 4 % 4)});
            auto& c = o.add_component<SphereCollider>();
            c.set_radius(0.2f);
            c.set_is_trigger(true);
            o.add_component<Rigidbody>();
            o.add_component<ContactLog>();
            balls.push_back(&o);
        }
        return balls;
    }
    bool in_crowd(const GameObject& o) {
        return state().broadphase.in_crowd(state().by_object.at(&o)->bt->getBroadphaseHandle());
    }
    // Pairs in the cache between two of the volley.
    int pairs_among(const std::vector<GameObject*>& balls) {
        int count = 0;
        const btBroadphasePairArray& pairs = state().pairs.getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            auto in = [&](const btBroadphaseProxy* p) {
                const GameObject* o = body_of(static_cast<const btCollisionObject*>(p->m_clientObject))->object;
                return std::find(balls.begin(), balls.end(), o) != balls.end();
            };
            count += in(pairs[i].m_pProxy0) && in(pairs[i].m_pProxy1);
        }
        return count;
    }
};

TEST_F(CrowdTree, AVolleyMeetsTheWorldAndQueriesButNotItself) {
    world().set_layers_collide(bullets_layer, bullets_layer, false);
    floor();
    GameObject& post = box("post", {5, 1, 0}, {1, 2, 1});
    post.set_layer(bullets_layer);  // a static collider on the layer stays in the main tree
    GameObject& target = box("target", {0, 1, 0}, {2, 2, 2}, true);
    target.get_component<Rigidbody>()->set_is_kinematic(true);
    box("crate", {0, 2.5f, 0}, {1, 1, 1}, true);  // still settling, so in the main tree's moving set
    std::vector<GameObject*> balls = volley(64, {-0.1f, 4, -0.1f});
    steps(1);
    ASSERT_EQ(state().broadphase.crowd_size(), 64);
    EXPECT_TRUE(in_crowd(*balls.front()));
    EXPECT_FALSE(in_crowd(post));
    EXPECT_FALSE(in_crowd(target));

    // Found by a ray and an overlap while in the air, as any body is.
    auto hit = raycast(engine, {0, 10, 0}, {0, -1, 0}, 20, layer_bit(bullets_layer), TriggerQuery::collide);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->game_object().name().rfind("bullet", 0), 0u);
    EXPECT_FALSE(overlap_sphere(engine, {0, 4, 0}, 0.5f, layer_bit(bullets_layer), TriggerQuery::collide).empty());

    steps(60);
    for (GameObject* ball : balls) {
        const auto& heard = ball->get_component<ContactLog>()->triggers;
        for (const char* other : {"crate", "target", "floor"})
            EXPECT_NE(std::find(heard.begin(), heard.end(), other), heard.end()) << ball->name() << " missed the " << other;
        EXPECT_TRUE(std::none_of(heard.begin(), heard.end(), [](const std::string& n) { return n.rfind("bullet", 0) == 0; }))
            << ball->name() << " heard another bullet";
    }
    EXPECT_EQ(pairs_among(balls), 0);

    // Leaving takes their pairs with them; the crowd tree empties.
    for (GameObject* ball : balls) engine.destroy_immediate(*ball);
    steps(1);
    EXPECT_EQ(state().broadphase.crowd_size(), 0);
    const btBroadphasePairArray& pairs = state().pairs.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
        for (const btBroadphaseProxy* p : {pairs[i].m_pProxy0, pairs[i].m_pProxy1})
            EXPECT_NE(body_of(static_cast<const btCollisionObject*>(p->m_clientObject)), nullptr);
}

TEST_F(CrowdTree, BulletsMeetEachOtherAgainWhenTheirLayerCollidesWithItself) {
    world().set_layers_collide(bullets_layer, bullets_layer, false);
    std::vector<GameObject*> balls = volley(8, {0, 4, 0});
    steps(2);
    EXPECT_EQ(pairs_among(balls), 0);
    world().set_layers_collide(bullets_layer, bullets_layer, true);
    steps(2);
    EXPECT_EQ(state().broadphase.crowd_size(), 0) << "the layer's bodies went back to the main tree";
    EXPECT_GT(pairs_among(balls), 0);
    EXPECT_FALSE(balls.front()->get_component<ContactLog>()->triggers.empty());
}

TEST_F(CrowdTree, TwoCrowdLayersThatMeetEachOtherStillMeet) {
    constexpr int shells_layer = 14;
    world().set_layers_collide(bullets_layer, bullets_layer, false);
    world().set_layers_collide(shells_layer, shells_layer, false);
    std::vector<GameObject*> bullets = volley(4, {0, 4, 0});
    std::vector<GameObject*> shells = volley(4, {0, 4, 0});
    for (GameObject* shell : shells) shell->set_layer(shells_layer);
    steps(2);
    ASSERT_EQ(state().broadphase.crowd_size(), 8);
    std::vector<GameObject*> all = bullets;
    all.insert(all.end(), shells.begin(), shells.end());
    EXPECT_EQ(pairs_among(all), 16) << "each bullet with each shell, and no two of one layer";
}

}  // namespace
}  // namespace test
