/*
 * Places a few colliders and asks the engine which ones a sphere or a ray meets, checking the
 * answers by object name or collider pointer. Most queries run without a single physics step, so
 * they must see objects as soon as they are created or moved. Layer masks and the trigger option
 * narrow the results, and the last test loads from a file which layers ignore each other.
 */
#include <filesystem>
#include <fstream>

#include "physics_fixture.hpp"

namespace test {
namespace {

using Queries = PhysicsTest;

// Sorting makes the comparison independent of the order in which a query reports colliders.
// Duplicates are kept, so a collider reported twice would fail the test.
std::vector<std::string> names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (Collider* c : colliders) out.push_back(c->game_object().name());
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(Queries, SphereOverlapHonoursLayerMaskAndTriggerOption) {
    box("ground", {0, 0, 0}, {1, 1, 1});
    box("enemy", {1, 0, 0}, {1, 1, 1}, true).set_layer(8);
    box("zone", {0, 0, 1}, {1, 1, 1}, false, true);
    box("far", {10, 0, 0}, {1, 1, 1});
    struct Case {
        std::uint32_t mask;
        TriggerQuery triggers;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {all_layers, TriggerQuery::ignore, {"enemy", "ground"}},
        {all_layers, TriggerQuery::collide, {"enemy", "ground", "zone"}},
        {layer_bit(8), TriggerQuery::collide, {"enemy"}},
        {layer_bit(0), TriggerQuery::ignore, {"ground"}},
        {layer_bit(3), TriggerQuery::collide, {}},
    };
    // The sphere's centre lies on the edges of ground, enemy and zone alike, so only the mask and
    // trigger option decide between them; far begins at x 9.5. Everything but enemy is on layer 0,
    // and layer 3 is empty.
    for (const Case& c : cases)
        EXPECT_EQ(names(overlap_sphere(engine, {0.5f, 0, 0.5f}, 0.6f, c.mask, c.triggers)), c.expected)
            << "mask " << c.mask;
}

TEST_F(Queries, OverlapSeesObjectsCodeJustMoved) {
    GameObject& crate = box("crate", {0, 0, 0}, {1, 1, 1});
    crate.transform().set_position({20, 0, 0});
    // No step runs after the move, so the query itself has to take account of the new position.
    EXPECT_TRUE(overlap_sphere(engine, {0, 0, 0}, 1).empty());
    EXPECT_EQ(names(overlap_sphere(engine, {20, 0, 0}, 1)), std::vector<std::string>{"crate"});
}

TEST_F(Queries, RayFindsTheFirstHitOrAllHitsOnTheMask) {
    box("near", {0, 0, 5}, {1, 1, 1});
    box("far", {0, 0, 10}, {1, 1, 1}).set_layer(4);
    box("zone", {0, 0, 2}, {1, 1, 1}, false, true);
    // By default the ray passes through the trigger zone at z 2 and stops at the front face of
    // near, 5 - 0.5 = 4.5 away.
    auto first = raycast(engine, {0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->collider->game_object().name(), "near");
    EXPECT_NEAR(first->distance, 4.5f, 0.02f);
    expect_near(first->normal, {0, 0, -1}, 1e-3f);

    // With triggers included all three are hit, and the checks below expect them nearest first.
    auto all = raycast_all(engine, {0, 0, 0}, {0, 0, 1}, 100, all_layers, TriggerQuery::collide);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->game_object().name(), "zone");
    EXPECT_EQ(all[2].collider->game_object().name(), "far");

    auto masked = raycast(engine, {0, 0, 0}, {0, 0, 1}, 100, layer_bit(4));
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->collider->game_object().name(), "far");
    // A length of 4 ends before the face at 4.5, so nothing is hit.
    EXPECT_FALSE(raycast(engine, {0, 0, 0}, {0, 0, 1}, 4));
}

TEST_F(Queries, CompoundBodyReportsTheColliderThatWasHit) {
    GameObject& o = engine.create_object("dumbbell");
    auto& left = o.add_component<SphereCollider>();
    left.set_center({-2, 0, 0});
    auto& right = o.add_component<SphereCollider>();
    right.set_center({2, 0, 0});
    // Both spheres belong to one object, so the name could not tell them apart; the pointer shows
    // which one was met.
    EXPECT_EQ(overlap_sphere(engine, {2, 0, 0}, 0.1f), std::vector<Collider*>{&right});
    auto hit = raycast(engine, {-2, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &left);
}

TEST_F(Queries, LayerFileListsPairsThatIgnoreEachOther) {
    const auto file = std::filesystem::temp_directory_path() / "axestorm_layers_test.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // load_layers reads it.
    std::ofstream(file) << R"({"ignore": [[9, 11], [2, 2]]})";
    world().load_layers(file.string());
    // The file lists 9 before 11; asking the other way round must give the same answer.
    EXPECT_FALSE(world().layers_collide(11, 9));
    EXPECT_FALSE(world().layers_collide(2, 2));
    EXPECT_TRUE(world().layers_collide(9, 9));
    // Layer masks have 32 bits, so layer 40 cannot exist and the load must throw.
    std::ofstream(file) << R"({"ignore": [[9, 40]]})";
    EXPECT_THROW(world().load_layers(file.string()), std::runtime_error);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace test
