/*
 * Drives navigation agents frame by frame through a real mesh and watches where they go. A test
 * lays down a floor and obstacles, rebuilds the mesh, creates agents, gives them destinations and
 * then advances the engine, checking position, velocity and path state as it goes. AgentOnFloor
 * prepares one walker with a rock in its way, while the tests on the plain fixture set up their
 * own scene, either to control when the mesh appears or to run a crowd. Predicates passed to
 * run_until often double as probes that check or record something on each call.
 */
#include <cmath>

#include "navigation_fixture.hpp"

namespace navtest {
namespace {

// A 20 × 20 floor with a wall of an obstacle between the agent and its destination.
struct AgentOnFloor : NavigationTest {
    // Centre and full size: the rock spans x from -2 to 2 and z from -1 to 1, resting on the
    // floor. Start and goal share x = 0, so the straight line between them runs through it.
    const Box rock{{0, 1, 0}, {4, 2, 2}};
    const Vec3 start{0, 0, -6};
    const Vec3 goal{0, 0, 6};
    NavMeshAgent* walker = nullptr;

    // The mesh comes first so that the walker is placed on it when created. A failed rebuild ends
    // the setup, and the test body is then skipped, so it never meets a null walker.
    void SetUp() override {
        floor();
        obstacle(rock);
        ASSERT_TRUE(NavMesh::rebuild(engine));
        walker = &agent(start);
    }
    Vec3 position() const { return walker->transform().position(); }
};

TEST_F(AgentOnFloor, ReachesADestinationBehindAnObstacleWithoutEnteringIt) {
    ASSERT_TRUE(walker->set_destination(goal));
    int frames = 0;
    bool arrived = run_until([&] {
        ++frames;
        EXPECT_FALSE(rock.contains_xz(position())) << "inside the obstacle at frame " << frames;
        // Being close isn't enough; the agent must also have come to rest, or it could still drift
        // past the goal.
        return flat_distance(position(), goal) < 0.05f && length(walker->velocity()) < 0.01f;
    });
    ASSERT_TRUE(arrived) << "stuck at " << position().x << ", " << position().z;
    EXPECT_TRUE(walker->has_path());
    EXPECT_LT(walker->remaining_distance(), 0.05f);
    EXPECT_NEAR(position().y, 0, 0.15f);
    // Straight at 3.5 units per second it would take 12 / 3.5 s; the detour adds a little.
    EXPECT_GT(frames, int(12 / 3.5 * 60));
    // At 60 frames a second the limits come to 205 and 274 frames, with speeding up and braking
    // included.
    EXPECT_LT(frames, int(16 / 3.5 * 60));
}

TEST_F(AgentOnFloor, ReportsThePathWhileWalkingIt) {
    EXPECT_EQ(walker->remaining_distance(), 0) << "no destination yet";
    EXPECT_FALSE(walker->has_path());
    ASSERT_TRUE(walker->set_destination(goal));
    // Planning may finish at once or wait for the next frame, so both answers are accepted here.
    // After one frame the path must be ready.
    EXPECT_TRUE(std::isinf(walker->remaining_distance()) || walker->has_path());
    engine.frame(frame_time);
    ASSERT_TRUE(walker->has_path());
    EXPECT_FALSE(walker->path_pending());
    const float first = walker->remaining_distance();
    // Rounding the rock's corners half a unit out, by way of (2.5, -1.5) and (2.5, 1.5), comes to
    // about 13.3 units.
    EXPECT_GT(first, 12.0f) << "around the obstacle, longer than the straight line";
    EXPECT_LT(first, 16.0f);
    engine.run_frames(60, frame_time);
    // A full second at 3.5 units per second would cover 3.5; asking for 2 leaves room for speeding
    // up from rest.
    EXPECT_LT(walker->remaining_distance(), first - 2.0f);
    EXPECT_GT(length(walker->velocity()), 2.0f);
    EXPECT_LE(length(walker->velocity()), walker->speed + 0.01f);
}

TEST_F(AgentOnFloor, StoppedFlagHaltsItInPlaceAndClearingItResumes) {
    ASSERT_TRUE(walker->set_destination(goal));
    engine.run_frames(40, frame_time);
    const Vec3 moving = position();
    // Proves the agent was really under way, since stopping one that never moved would show
    // nothing.
    ASSERT_GT(distance(moving, start), 1.0f);

    walker->set_stopped(true);
    EXPECT_TRUE(walker->is_stopped());
    engine.run_frames(30, frame_time);  // braking
    const Vec3 halted = position();
    EXPECT_LT(distance(halted, moving), 1.0f) << "brakes within its deceleration distance";
    engine.run_frames(120, frame_time);
    // Two further seconds must bring no creep once the braking is over.
    EXPECT_LT(distance(position(), halted), 1e-4f);
    EXPECT_LT(length(walker->velocity()), 1e-4f);
    // Stopping is a pause: path and destination survive it, so clearing the flag is enough to walk
    // on. Disabling the agent, by contrast, drops the destination.
    EXPECT_TRUE(walker->has_path()) << "keeps its path while stopped";
    EXPECT_EQ(walker->destination(), goal);

    walker->set_stopped(false);
    EXPECT_TRUE(run_until([&] { return flat_distance(position(), goal) < 0.05f; }));
}

TEST_F(AgentOnFloor, StaysPutWhileTimeIsStopped) {
    ASSERT_TRUE(walker->set_destination(goal));
    engine.run_frames(20, frame_time);
    const Vec3 before = position();
    engine.time().set_time_scale(0);
    engine.run_frames(30, frame_time);
    // Compared exactly, because with a time scale of 0 the agent may not move by even a rounding
    // error.
    EXPECT_EQ(position(), before);
    engine.time().set_time_scale(1);
    engine.run_frames(5, frame_time);
    EXPECT_GT(distance(position(), before), 0.1f);
}

TEST_F(AgentOnFloor, DestinationSetEveryFrameFollowsAMovingTarget) {
    // A chaser refreshes its destination every frame to a target walking along the far side.
    Vec3 target{-6, 0, 6};
    int frames = 0;
    ASSERT_TRUE(run_until([&] {
        ++frames;
        // The target moves 1 unit a second and needs 720 frames to cross, so the chaser has to
        // catch it on the move within the 400 allowed.
        target.x = std::min(6.0f, target.x + 1.0f / 60);
        EXPECT_TRUE(walker->set_destination(target));
        EXPECT_FALSE(rock.contains_xz(position()));
        return flat_distance(position(), target) < 0.1f;
    }));
    EXPECT_LT(frames, 400) << "no slower than a walk around the obstacle";
    // Arrived at a target that stays put: refreshing the same destination keeps it at rest.
    ASSERT_TRUE(run_until([&] { return length(walker->velocity()) < 1e-3f; }, 120));
    const Vec3 rest = position();
    for (int i = 0; i < 30; ++i) {
        // A repeated request must not count as a new start, or the resting agent would twitch on
        // every frame.
        walker->set_destination(target);
        engine.frame(frame_time);
    }
    EXPECT_LT(flat_distance(position(), rest), 1e-4f);
    EXPECT_LT(length(walker->velocity()), 1e-3f);
}

TEST_F(AgentOnFloor, TurningItFromCodeDoesNotInterruptItsWalk) {
    // With no turning speed of its own, the agent gets its rotation only from the writes below.
    walker->angular_speed = 0;
    ASSERT_TRUE(walker->set_destination(goal));
    engine.run_frames(30, frame_time);
    float fastest = 0;
    for (int i = 0; i < 30; ++i) {
        // Only the rotation is written. Writing the position restarts the agent from the new
        // place, so the two kinds of change have to be told apart.
        walker->transform().set_euler_angles({0, float(i) * 12, 0});
        engine.frame(frame_time);
        fastest = std::max(fastest, length(walker->velocity()));
    }
    EXPECT_GT(fastest, 3.0f) << "kept its speed rather than starting afresh every frame";
    EXPECT_TRUE(run_until([&] { return flat_distance(position(), goal) < 0.05f; }, 400));
}

TEST_F(AgentOnFloor, TurnsTowardItsTravelAtMostAngularSpeed) {
    walker->angular_speed = 90;
    walker->transform().set_euler_angles({0, 0, 0});  // facing +z
    ASSERT_TRUE(walker->set_destination({-9, 0, -6}));  // due -x: a quarter turn left
    float heading = 0;
    int turning_frames = 0;
    for (int i = 0; i < 120; ++i) {
        engine.frame(frame_time);
        const float now = walker->transform().euler_angles().y;
        // The remainder folds the difference into -180 to 180, so going from 0 to 358.5 counts as
        // a step of 1.5 degrees, not 358.5.
        const float step = std::abs(std::remainder(now - heading, 360.0f));
        EXPECT_LE(step, 90.0f / 60.0f + 1e-3f) << "frame " << i;
        turning_frames += step > 1e-3f;
        heading = now;
    }
    EXPECT_NEAR(std::remainder(heading - 270.0f, 360.0f), 0, 1.0f) << "faces -x in the end";
    // At 1.5 degrees a frame a quarter turn takes 60 frames; one is given away for rounding.
    EXPECT_GE(turning_frames, 59) << "a quarter turn at 90 degrees per second takes a second";
    EXPECT_NEAR(walker->transform().euler_angles().x, 0, 1e-3f) << "stays upright";
}

// Braking stops it at the stopping distance; without braking it runs into the last stretch at
// full speed.
struct Arrival {
    bool braking;
    float stopping_distance;
};
class AgentArrival : public AgentOnFloor, public ::testing::WithParamInterface<Arrival> {};

TEST_P(AgentArrival, StopsAtTheStoppingDistance) {
    walker->auto_braking = GetParam().braking;
    walker->stopping_distance = GetParam().stopping_distance;
    // From here the way to the target is a straight 12 units along z = 6, clear of the rock, so
    // the detour has no say in the speed at the end.
    walker->warp({6, 0, 6});
    const Vec3 target{-6, 0, 6};
    ASSERT_TRUE(walker->set_destination(target));
    // Negative means not sampled yet. The speed is taken once, on the first check within 0.3 units
    // of the stopping point.
    float speed_near_goal = -1;
    ASSERT_TRUE(run_until([&] {
        const float left = flat_distance(position(), target);
        if (speed_near_goal < 0 && left < GetParam().stopping_distance + 0.3f) speed_near_goal = length(walker->velocity());
        // The agent also stands still before it sets off, 12 units away; requiring less than 11
        // keeps that from passing as arrival.
        return length(walker->velocity()) < 1e-3f && left < 11.0f;
    }));
    const float left = flat_distance(position(), target);
    if (GetParam().braking) {
        EXPECT_NEAR(left, GetParam().stopping_distance, 0.05f);
        EXPECT_LT(speed_near_goal, 3.5f * 0.7f);
    } else {
        // Full speed into the stop, then it coasts on by its deceleration distance (3.5² / 16).
        EXPECT_GT(speed_near_goal, 3.5f * 0.95f);
        // Past the stopping point by up to that, and back within a radius when overshot further.
        EXPECT_LE(std::abs(left - GetParam().stopping_distance), 0.8f);
    }
    EXPECT_TRUE(walker->has_path());
}

INSTANTIATE_TEST_SUITE_P(Cases, AgentArrival,
                         ::testing::Values(Arrival{true, 0}, Arrival{true, 1.5f}, Arrival{false, 0},
                                           Arrival{false, 1.5f}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // distance becomes words, as in BrakingWithStoppingDistance.
                             return std::string(info.param.braking ? "Braking" : "NoBraking") +
                                    (info.param.stopping_distance > 0 ? "WithStoppingDistance" : "ToThePoint");
                         });

// Both a point 50 units up and one with a NaN coordinate are refused, and neither refusal may
// disturb the walk already in progress.
TEST_F(AgentOnFloor, DestinationFarFromTheMeshIsRefusedAndTheOldPathKept) {
    ASSERT_TRUE(walker->set_destination(goal));
    EXPECT_FALSE(walker->set_destination({0, 50, 0}));
    EXPECT_FALSE(walker->set_destination({std::nanf(""), 0, 0}));
    EXPECT_EQ(walker->destination(), goal);
    EXPECT_TRUE(run_until([&] { return flat_distance(position(), goal) < 0.05f; }));
}

TEST_F(AgentOnFloor, DestinationInsideTheObstacleLeadsToItsEdge) {
    ASSERT_TRUE(walker->set_destination(rock.center));
    // At the start the velocity is zero as well, so the frame count keeps the wait from ending
    // before the agent has set off.
    EXPECT_TRUE(run_until([&] { return walker->has_path() && length(walker->velocity()) < 1e-3f && engine.frame_number() > 10; }));
    EXPECT_FALSE(rock.contains_xz(position()));
    // The rock's near face is at z = -1 and the agent's centre stays half a unit off it, which
    // leaves 0.2 for rounding to cells.
    EXPECT_LT(flat_distance(position(), {0, 0, -1}), 0.7f) << "at the obstacle's near side";
}

TEST_F(AgentOnFloor, EnablingSnapsToTheMeshAndDisablingTakesItOff) {
    NavMeshAgent& high = agent({5, 2, 5}, "High");
    EXPECT_TRUE(high.is_on_nav_mesh());
    EXPECT_NEAR(high.transform().position().y, 0, 0.15f);
    NavMeshAgent& buried = agent({0.5f, 0, 0}, "InsideRock");
    EXPECT_FALSE(rock.contains_xz(buried.transform().position())) << "moved out of the obstacle";
    // The walker from the setup is the third.
    EXPECT_EQ(world().active_agent_count(), 3);

    ASSERT_TRUE(walker->set_destination(goal));
    engine.run_frames(30, frame_time);
    walker->set_enabled(false);
    EXPECT_FALSE(walker->is_on_nav_mesh());
    // Because the destination is dropped here, enabling the agent again leaves it standing where
    // it was.
    EXPECT_FALSE(walker->has_destination());
    EXPECT_EQ(world().active_agent_count(), 2);
    const Vec3 parked = position();
    engine.run_frames(30, frame_time);
    EXPECT_EQ(position(), parked);

    walker->set_enabled(true);
    EXPECT_TRUE(walker->is_on_nav_mesh());
    EXPECT_LT(flat_distance(position(), parked), 0.01f) << "back where it was";
    engine.run_frames(30, frame_time);
    EXPECT_LT(flat_distance(position(), parked), 0.01f) << "with no destination it stays";

    // Switching off the whole object takes the agent out of the count just as disabling the
    // component does.
    walker->game_object().set_active(false);
    EXPECT_EQ(world().active_agent_count(), 2);
    engine.destroy(high.game_object());
    engine.frame(frame_time);
    // Only the agent moved out of the rock is left, counted after a frame has passed since the
    // destroy call.
    EXPECT_EQ(world().active_agent_count(), 1);
}

TEST_F(AgentOnFloor, WarpAndMovesByCodeStartItAfreshFromThere) {
    ASSERT_TRUE(walker->set_destination(goal));
    engine.run_frames(10, frame_time);
    ASSERT_TRUE(walker->warp({8, 0, 0}));
    EXPECT_LT(flat_distance(position(), {8, 0, 0}), 0.01f);
    engine.frame(frame_time);
    // One frame at 3.5 units per second covers less than 0.06, so 0.1 would expose a jump back to
    // the old spot.
    EXPECT_LT(flat_distance(position(), {8, 0, 0}), 0.1f) << "went on from the warp point";
    EXPECT_FALSE(walker->warp({100, 0, 0}));

    // Writing the transform directly works like a warp once the next frame runs. The goal set at
    // the top outlives both moves and is still reached without being set again.
    walker->transform().set_position({-8, 0, 2});
    engine.frame(frame_time);
    EXPECT_LT(flat_distance(position(), {-8, 0, 2}), 0.1f);
    EXPECT_TRUE(run_until([&] { return flat_distance(position(), goal) < 0.05f; }));
}

TEST_F(NavigationTest, AgentsWaitForAMeshAndTheirDestinationIsPlannedThen) {
    NavMeshAgent& early = agent({2, 0, 2});
    EXPECT_FALSE(early.is_on_nav_mesh());
    // False here means that nothing can be planned yet, not that the request is lost: after the
    // rebuild the agent walks to this point without a second call.
    EXPECT_FALSE(early.set_destination({-5, 0, -5}));
    EXPECT_TRUE(std::isinf(early.remaining_distance()));
    engine.run_frames(5, frame_time);
    // Without a mesh the agent isn't moved or snapped at all, so the position matches exactly.
    EXPECT_EQ(early.transform().position(), (Vec3{2, 0, 2}));

    floor();
    ASSERT_TRUE(NavMesh::rebuild(engine));
    EXPECT_TRUE(early.is_on_nav_mesh());
    EXPECT_TRUE(run_until([&] { return flat_distance(early.transform().position(), {-5, 0, -5}) < 0.05f; }));
}

TEST_F(NavigationTest, CrossingGroupsPassEachOtherWithoutOverlapping) {
    floor(40);
    ASSERT_TRUE(NavMesh::rebuild(engine));
    // Two blocks of 30 walk through each other to swap sides, in lanes 1.25 units apart.
    std::vector<NavMeshAgent*> agents;
    std::vector<Vec3> goals;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 30; ++i) {
            // Each side has three ranks of ten, at 4, 7 and 10 units from the middle.
            const float x = (side ? 1 : -1) * (4 + float(i / 10) * 3);
            // Lanes on one side are 2.5 apart, from -11.25 to 11.25. The other side is shifted by
            // 1.25 and so walks in the gaps between them.
            const float z = float(i % 10) * 2.5f - 11.25f + (side ? 1.25f : 0);
            agents.push_back(&agent({x, 0, z}));
            goals.push_back({-x, 0, z});
        }
    for (std::size_t i = 0; i < agents.size(); ++i) EXPECT_TRUE(agents[i]->set_destination(goals[i]));

    float closest = 1e9f;
    auto all_there = [&] {
        for (std::size_t i = 0; i < agents.size(); ++i)
            for (std::size_t j = i + 1; j < agents.size(); ++j)
                closest = std::min(closest, flat_distance(agents[i]->transform().position(), agents[j]->transform().position()));
        // Runs after the distances are taken, so the early return can't leave a call unmeasured
        // while agents are still walking.
        for (std::size_t i = 0; i < agents.size(); ++i)
            if (flat_distance(agents[i]->transform().position(), goals[i]) > 0.5f) return false;
        return true;
    };
    EXPECT_TRUE(run_until(all_there, 1800));
    // Two such agents touch at a distance of 1, so this allows a slight overlap in the crush but
    // no walking through each other.
    EXPECT_GT(closest, 0.8f) << "two agents of radius 0.5 came this close";
}

TEST_F(NavigationTest, TheCrowdGrowsForManyAgentsAndARebuildPutsThemAllBack) {
    floor(40);
    ASSERT_TRUE(NavMesh::rebuild(engine));
    std::vector<NavMeshAgent*> agents;
    // Fifteen columns by ten rows, 2 units apart. Each agent is sent 1 unit along x, so the grid
    // keeps its spacing and nobody blocks a neighbour's goal.
    for (int i = 0; i < 150; ++i) agents.push_back(&agent({float(i % 15) * 2 - 14, 0, float(i / 15) * 2 - 14}));
    EXPECT_EQ(world().active_agent_count(), 150);
    for (auto* a : agents) EXPECT_TRUE(a->set_destination(a->transform().position() + Vec3{1, 0, 0}));
    engine.run_frames(10, frame_time);
    // Rebuilt while they are still walking. The component pointers must stay valid and the
    // destinations must carry over, because nothing sets them again.
    ASSERT_TRUE(NavMesh::rebuild(engine));
    EXPECT_EQ(world().active_agent_count(), 150);
    float worst = 0;
    EXPECT_TRUE(run_until([&] {
        // Reset on each call so that it holds the current largest distance, not the largest ever
        // seen.
        worst = 0;
        for (auto* a : agents) worst = std::max(worst, flat_distance(a->transform().position(), a->destination()));
        return worst < 0.05f;
    })) << worst;
}

}  // namespace
}  // namespace navtest
