/*
 * Tests how the navigation mesh is built from the sources in a scene, and what point and path
 * queries return on it. Tests place floors and obstacles, rebuild, either directly or by running a
 * frame or loading a scene, and then probe the result with sample_position and calculate_path.
 * Expected distances come from the obstacle's half size plus the agent radius, less a small
 * allowance for rounding to cells.
 */
#include <fstream>

#include <gmock/gmock.h>

#include "navigation_fixture.hpp"
#include "platform/navigation/nav_mesh_settings.hpp"
#include "platform/runtime/assets.hpp"
#include "platform/runtime/scene_manager.hpp"
#include "platform/services/log.hpp"

namespace navtest {
namespace {

// An obstacle alone offers nothing to stand on, so the rebuild reports false. Queries without a
// mesh answer with no point and an empty path.
TEST_F(NavigationTest, NoWalkableSourceMeansNoMesh) {
    EXPECT_FALSE(NavMesh::rebuild(engine));
    obstacle({{0, 1, 0}, {2, 2, 2}});
    EXPECT_FALSE(NavMesh::rebuild(engine));
    EXPECT_FALSE(NavMesh::exists(engine));
    EXPECT_FALSE(NavMesh::sample_position(engine, {0, 0, 0}, 5).has_value());
    EXPECT_TRUE(NavMesh::calculate_path(engine, {0, 0, 0}, {1, 0, 1}).empty());
}

TEST_F(NavigationTest, FloorIsWalkableUpToTheAgentRadiusFromItsEdge) {
    floor();
    ASSERT_TRUE(NavMesh::rebuild(engine));
    // Asked from 1 unit above the floor: the nearest mesh point lies straight below, so x and z
    // come back unchanged.
    auto centre = NavMesh::sample_position(engine, {3, 1, -2}, 2);
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x, 3, 0.01f);
    EXPECT_NEAR(centre->y, 0, 0.15f);
    EXPECT_NEAR(centre->z, -2, 0.01f);
    // Beyond the floor's edge the nearest mesh point lies at least an agent radius (0.5) inside
    // it, rounded out to whole cells.
    auto edge = NavMesh::sample_position(engine, {12, 0, 0}, 5);
    ASSERT_TRUE(edge.has_value());
    // The floor ends at x = 10 and the mesh half a unit before it. The query starts at 12, so its
    // reach of 5 covers the 2.5 or so to get there.
    EXPECT_LE(edge->x, 9.5f);
    EXPECT_GT(edge->x, 9.0f);
    EXPECT_FALSE(NavMesh::sample_position(engine, {0, 10, 0}, 2).has_value());
}

// An obstacle cuts a hole: as a solid box, and as a flat marker lying on the floor.
class ObstacleShapes : public NavigationTest, public ::testing::WithParamInterface<NavShape> {};

TEST_P(ObstacleShapes, CutAHoleThatPathsGoAround) {
    floor();
    // The solid box is raised by half its height to stand on the floor, while the flat marker lies
    // at floor level. Both cover x from -1 to 1 and z from -3 to 3.
    const Box box{{0, GetParam() == NavShape::box ? 1.0f : 0.0f, 0}, {2, 2, 6}};
    obstacle(box, GetParam());
    ASSERT_TRUE(NavMesh::rebuild(engine));

    auto inside = NavMesh::sample_position(engine, {0.2f, 0, 0}, 5);
    ASSERT_TRUE(inside.has_value());
    // Half the box's width plus the radius is 1.5; the 0.2 allows for rounding to cells.
    EXPECT_GE(std::abs(inside->x), 1.0f + 0.5f - 0.2f) << "keeps an agent radius from the obstacle";

    auto path = NavMesh::calculate_path(engine, {0, 0, -6}, {0, 0, 6});
    // The two ends and at least one corner between them.
    ASSERT_GE(path.size(), 3u) << "a straight line would cross the obstacle";
    EXPECT_NEAR(path.front().z, -6, 0.01f);
    EXPECT_NEAR(path.back().z, 6, 0.01f);
    for (std::size_t i = 1; i < path.size(); ++i)
        for (float t = 0; t <= 1; t += 0.05f) {
            // Walks along each segment in steps of a twentieth, because both ends can lie outside
            // the box while the line between them cuts through it.
            Vec3 p = path[i - 1] + (path[i] - path[i - 1]) * t;
            EXPECT_FALSE(box.contains_xz(p)) << "segment " << i << " enters the obstacle at " << p.x << ", " << p.z;
        }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ObstacleShapes, ::testing::Values(NavShape::box, NavShape::plane),
                         [](const auto& info) { return info.param == NavShape::box ? "Box" : "Plane"; });

TEST_F(NavigationTest, SourcesFollowTheirObjectsPlacementAndSkipInactiveOnes) {
    // A small floor moved, turned and scaled by its object; a second floor switched off.
    GameObject& f = floor(4);
    f.transform().set_position({30, 2, 0});
    f.transform().set_euler_angles({0, 45, 0});
    f.transform().set_local_scale({2, 1, 2});
    // This second floor sits at the origin, 30 units from the first, so any point found there
    // could only come from the inactive one.
    floor(4).set_active(false);
    ASSERT_TRUE(NavMesh::rebuild(engine));
    EXPECT_FALSE(NavMesh::sample_position(engine, {0, 0, 0}, 2).has_value());
    // Scaled by 2, the floor is 8 wide, and its mesh reaches 4 - 0.5 = 3.5 units from the centre.
    // The point lies that far out along the floor's turned forward axis; unscaled, the mesh would
    // end at 1.5, beyond the search reach of 0.5.
    auto p = NavMesh::sample_position(engine, {30 + 3.5f * 0.7071f, 2, 3.5f * 0.7071f}, 0.5f);
    ASSERT_TRUE(p.has_value()) << "a corner of the turned, scaled floor";
    EXPECT_NEAR(p->y, 2, 0.15f);
}

// A level's play area is switched on after the scene loaded: its ground counts from the next
// frame on, and stops counting once it is switched off again. One rebuild serves many changes.
TEST_F(NavigationTest, SourcesSwitchedOnOrOffLaterRebuildTheMeshBeforeTheNextMove) {
    GameObject& area = engine.create_object("PlayArea");
    area.set_active(false);
    floor(10).set_parent(&area);
    floor(4).set_parent(&area);
    ASSERT_FALSE(NavMesh::rebuild(engine)) << "nothing active to walk on";

    GameObject& walker = engine.create_object("Walker");
    auto& agent = walker.add_component<NavMeshAgent>();
    // Taken just before the switch, so that builds logged earlier stay out of the count.
    const auto before = log::last_sequence();
    area.set_active(true);
    // No rebuild is asked for here: the frame itself has to notice the changed sources and place
    // the waiting agent.
    engine.frame(frame_time);
    EXPECT_TRUE(NavMesh::exists(engine));
    EXPECT_TRUE(agent.is_on_nav_mesh());
    int builds = 0;
    // Builds are counted by their log line, so rewording that message breaks this check.
    for (const auto& line : log::since(before)) builds += line.text.find("Navigation mesh:") != std::string::npos;
    EXPECT_EQ(builds, 1) << "two sources switched on, one build";

    area.set_active(false);
    engine.frame(frame_time);
    // With its last walkable source gone the mesh is removed, not kept in its old state.
    EXPECT_FALSE(NavMesh::exists(engine));
    EXPECT_FALSE(agent.is_on_nav_mesh());
}

TEST_F(NavigationTest, UnusableSettingsAndSizesFallBackInsteadOfFailing) {
    GameObject& settings_holder = engine.create_object("Settings");
    auto& settings = settings_holder.add_component<NavMeshSettings>();
    settings.cell_size = 0;
    settings.agent_height = std::nanf("");
    GameObject& bad = floor();
    // A NaN size must cost only this source; the good floor added next still has to yield a mesh.
    bad.get_component<NavMeshSource>()->size = {std::nanf(""), 1, 1};
    floor(10);
    EXPECT_TRUE(NavMesh::rebuild(engine));
    EXPECT_TRUE(NavMesh::sample_position(engine, {0, 0, 0}, 1).has_value());

    // A floor far too large for its cell size is refused with a message, not built for minutes.
    floor(1e6f);
    // The oversized floor fails the whole rebuild, even though the smaller one beside it would be
    // usable.
    EXPECT_FALSE(NavMesh::rebuild(engine));
}

TEST_F(NavigationTest, SettingsRadiusWidensTheMarginAroundObstacles) {
    floor();
    obstacle({{0, 1, 0}, {2, 2, 2}});
    engine.create_object("Settings").add_component<NavMeshSettings>().agent_radius = 1.5f;
    ASSERT_TRUE(NavMesh::rebuild(engine));
    auto p = NavMesh::sample_position(engine, {0, 0, 1.2f}, 5);
    ASSERT_TRUE(p.has_value());
    // The margin grows to 1 + 1.5 units from the centre, less 0.2 for cells. At the default radius
    // the nearest point would be about 1.5 away and fail.
    EXPECT_GE(flat_distance(*p, {0, 0, 0}), 1.0f + 1.5f - 0.2f);
}

// ---- scene loading --------------------------------------------------------------------------------

struct SceneFolder {
    // The process id keeps test runs going on at the same time out of each other's folders.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("axestorm-nav-" + std::to_string(::getpid()));
    // The asset root is shared by the whole program, so only one of these should be alive at a
    // time.
    SceneFolder() {
        std::filesystem::create_directories(root / "scenes");
        Assets::set_root(root);
    }
    // Runs even when a failed ASSERT leaves the test early. The root goes back first, so it never
    // points at a deleted folder.
    ~SceneFolder() {
        Assets::set_root(AXESTORM_DATA_DIR);
        std::filesystem::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call reads it. The target folder has to exist already.
    void write(const std::string& relative, const std::string& text) const { std::ofstream(root / relative) << text; }
};

TEST_F(NavigationTest, LoadingASceneBuildsItsMeshAndPutsItsAgentsOnIt) {
    SceneFolder data;
    data.write("scenes/build.json", R"({"scenes": ["Level", "Shifted", "Empty"]})");
    data.write("scenes/Level.json", R"({"objects": [
      {"name": "Settings", "components": [{"type": "NavMeshSettings", "agent_radius": 0.4, "cell_size": 0.2}]},
      {"name": "Ground", "components": [{"type": "NavMeshSource", "shape": "Plane", "size": [20, 0, 20]}]},
      {"name": "Rock", "position": [0, 1, 0], "components": [
        {"type": "NavMeshSource", "size": [2, 2, 2], "area": "NotWalkable"}]},
      {"name": "Enemy", "position": [0, 3, -5], "components": [
        {"type": "NavMeshAgent", "speed": 5, "acceleration": 20, "angular_speed": 360, "stopping_distance": 1.5,
         "radius": 0.3, "height": 1.8, "auto_braking": false}]}
    ]})");
    // Overlaps the first level's ground; its agent stands where only the new ground reaches.
    data.write("scenes/Shifted.json", R"({"objects": [
      {"name": "Ground", "position": [15, 0, 0], "components": [{"type": "NavMeshSource", "shape": "Plane", "size": [20, 0, 20]}]},
      {"name": "Enemy", "position": [12, 0, 0], "components": [{"type": "NavMeshAgent"}]}
    ]})");
    data.write("scenes/Empty.json", R"({"objects": []})");
    // Comes after the writes because the build list and the scenes are read from these files.
    engine.scenes().load_build_list(data.root / "scenes");
    ASSERT_TRUE(engine.scenes().load_now("Level"));

    EXPECT_TRUE(NavMesh::exists(engine));
    auto* enemy = engine.find("Enemy")->get_component<NavMeshAgent>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->speed, 5);
    EXPECT_EQ(enemy->stopping_distance, 1.5f);
    EXPECT_FALSE(enemy->auto_braking);
    EXPECT_TRUE(enemy->is_on_nav_mesh());
    // The file puts the enemy at a height of 3; loading builds the mesh and then brings the agent
    // down to it.
    EXPECT_NEAR(enemy->transform().position().y, 0, 0.15f) << "snapped down onto the ground";
    EXPECT_TRUE(enemy->set_destination({0, 0, 5}));

    ASSERT_TRUE(engine.scenes().load_now("Shifted"));
    auto* shifted = engine.find("Enemy")->get_component<NavMeshAgent>();
    EXPECT_TRUE(shifted->is_on_nav_mesh());
    // The first ground ends at x = 10, so an agent placed on the old mesh would have been pulled
    // back to below 10.
    EXPECT_NEAR(shifted->transform().position().x, 12, 0.01f) << "placed on the new mesh, not the old one";
    // The first level's enemy must leave the count together with its scene.
    EXPECT_EQ(world().active_agent_count(), 1);

    ASSERT_TRUE(engine.scenes().load_now("Empty"));
    // A scene without sources has to clear the previous mesh, not inherit it.
    EXPECT_FALSE(NavMesh::exists(engine));
    EXPECT_EQ(world().active_agent_count(), 0);
}

}  // namespace
}  // namespace navtest
