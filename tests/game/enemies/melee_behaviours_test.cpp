// Melee enemies: the state behaviours on their own (idle, chase and attack switching at 1.5
// units, patrol in the x-y plane, the punch sound), then a brute from the template that chases a
// standing player through the real graph and punches until the level is lost.
#include <gtest/gtest.h>

#include "game/enemies/AttachBehaviour.hpp"
#include "game/enemies/EnemyPunch.hpp"
#include "game/enemies/FollowBehavior.hpp"
#include "game/enemies/IdleBehavior.hpp"
#include "game/enemies/PatrolBehavior.hpp"
#include "game/enemies/PatrolSpots.hpp"
#include "game/enemies/SoundBehaviour.hpp"
#include "game/level_stage.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/input/keyboard.hpp"
#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/navigation/nav_mesh_source.hpp"
#include "platform/navigation/navigation_world.hpp"

namespace {

using namespace platform;
using animation::Animator;
using animation::StateInfo;
using audio::AudioClip;
using audio::AudioSource;
using navigation::NavMeshAgent;

// Sound goes to the silent frame-clocked mixer, so "is playing" can be read without a device.
struct SilentAudio {
    // Taken by the member initialiser, before the constructor body replaces the defaults, so the
    // destructor can put the earlier settings back for later tests.
    audio::AudioSettings saved = audio::AudioSystem::defaults();
    SilentAudio() { audio::AudioSystem::set_defaults({audio::AudioOutput::frame_clocked, 32, 44100}); }
    ~SilentAudio() { audio::AudioSystem::set_defaults(saved); }
};

std::shared_ptr<const AudioClip> clip(const char* path) { return Assets::load<AudioClip>(path); }

// An enemy at the origin with the graph's three parameters (in one state without behaviours, so
// only the behaviour under test sets them), a navigation agent, its own audio source, and a
// player on the +z axis. There is no navigation mesh: the agent keeps its orders and stays put.
struct EnemyTest : ::testing::Test {
    // Must stay above the engine: the silent defaults are in place before the engine exists, and
    // they are restored only after it has been destroyed.
    SilentAudio silent;
    Engine engine;
    GameObject& player = engine.create_object("Player");
    GameObject& enemy = engine.create_object("Enemy");
    Animator* animator = nullptr;
    NavMeshAgent* agent = nullptr;
    AudioSource* voice = nullptr;
    // The tests call the behaviours directly and pass this default state where the animator would
    // pass its own.
    StateInfo state;

    EnemyTest() {
        engine.system<audio::AudioSystem>();
        player.set_tag("Player");
        animator = &enemy.add_component<Animator>();
        animator->set_controller(
            level_test::parameters_only({{"isFollowing", "bool"}, {"AttackMode", "bool"}, {"isPatrolling", "bool"}}));
        agent = &enemy.add_component<NavMeshAgent>();
        voice = &enemy.add_component<AudioSource>();
        // With this off, a playing source later on can only mean that the behaviour under test
        // started it.
        voice->play_on_awake = false;
        voice->set_clip(clip("audio/footstep2.wav"));
        // Gives the new components their first frame before a behaviour is called by hand.
        engine.frame(level_test::frame_time);
    }
    void player_at(float z) { player.transform().set_position({0, 0, z}); }
    // Leaves the engine in the frame in which the key went down. The behaviour has to be updated
    // before another frame runs, or it would miss the press; releasing afterwards does not take it
    // back.
    void press_space() {
        input::Keyboard::of(engine).press("Space");
        engine.frame(level_test::frame_time);  // Space "went down" in this frame
        input::Keyboard::of(engine).release("Space");
    }
};

TEST_F(EnemyTest, IdleAsksToFollowAtOnceAndAgainWhenSpaceGoesDown) {
    IdleBehavior idle;
    idle.on_state_enter(*animator, state, 0);
    EXPECT_TRUE(animator->get_bool("isFollowing")) << "no player action needed";

    // Clears what entry set, so the two updates can be told apart: one without the key changes
    // nothing, one with the key asks again.
    animator->set_bool("isFollowing", false);
    idle.on_state_update(*animator, state, 0);
    EXPECT_FALSE(animator->get_bool("isFollowing"));
    press_space();
    idle.on_state_update(*animator, state, 0);
    EXPECT_TRUE(animator->get_bool("isFollowing"));
}

TEST_F(EnemyTest, FollowPlaysTheEnemysSoundAndRunsTheAgentAtThePlayer) {
    player_at(10);
    // Stopped beforehand, so the check below proves that entering the state sets the agent going.
    agent->set_stopped(true);
    FollowBehavior follow;
    follow.on_state_enter(*animator, state, 0);
    EXPECT_TRUE(voice->is_playing());
    EXPECT_FALSE(agent->is_stopped());
    EXPECT_EQ(agent->destination(), (Vec3{0, 0, 10}));
}

// The chase refreshes the destination every frame until the player is closer than 1.5; exactly
// 1.5 keeps chasing, since only "< 1.5" starts the attack.
TEST_F(EnemyTest, FollowStopsAndAttacksOnlyCloserThanOneAndAHalf) {
    struct Case {
        float distance;
        bool attacks;
    };
    for (Case c : {Case{1.4f, true}, Case{1.5f, false}, Case{1.6f, false}, Case{8.0f, false}}) {
        SCOPED_TRACE(c.distance);
        animator->set_bool("AttackMode", false);
        // Entry sends the agent to 20, a distance no case uses. The destination then shows which
        // branch ran: it still reads 20 after an attack and the case's own distance after a chase
        // step.
        player_at(20);
        FollowBehavior follow;
        follow.on_state_enter(*animator, state, 0);
        agent->set_stopped(true);  // left stopped by an earlier attack
        // Repeating the update shows that the outcome holds: an attack keeps the agent stopped,
        // and a chase keeps it running.
        for (int frame = 0; frame < 3; ++frame) {
            player.transform().set_position({0.0f, 0.0f, c.distance});
            follow.on_state_update(*animator, state, 0);
            EXPECT_EQ(animator->get_bool("AttackMode"), c.attacks);
            EXPECT_EQ(agent->is_stopped(), c.attacks);
            // Attacking leaves the destination where the chase last put it.
            EXPECT_EQ(agent->destination(), c.attacks ? (Vec3{0, 0, 20}) : (Vec3{0, 0, c.distance}));
        }
        // The sideways step never brings the player into reach. In the tightest case, 1.5 ahead
        // and 0.3 aside, the distance is about 1.53, so the chase goes on.
        if (!c.attacks) {
            // Every frame: a player who moves sideways is followed there.
            player.transform().set_position({0.3f, 0, c.distance});
            follow.on_state_update(*animator, state, 0);
            EXPECT_EQ(agent->destination(), (Vec3{0.3f, 0, c.distance}));
        }
    }
}

// The counterpart of the chase limit. Attack ends only above 1.5 and chase ends only below it, so
// at exactly 1.5 both states stay as they are and the enemy does not flip between them.
TEST_F(EnemyTest, AttackAimsOnceAndGivesUpOnlyBeyondOneAndAHalf) {
    struct Case {
        float distance;
        bool gives_up;
    };
    for (Case c : {Case{1.0f, false}, Case{1.5f, false}, Case{1.6f, true}}) {
        SCOPED_TRACE(c.distance);
        animator->set_bool("AttackMode", true);
        // The entry distance of 1.2 differs from the distance in each case, so a destination
        // refreshed during the attack would show.
        player_at(1.2f);
        agent->set_stopped(true);
        AttachBehaviour attack;
        attack.on_state_enter(*animator, state, 0);
        EXPECT_FALSE(agent->is_stopped()) << "entry sets the agent going";
        EXPECT_EQ(agent->destination(), (Vec3{0, 0, 1.2f}));

        // Stopped again after entry, so that a running agent below can only come from giving up
        // the attack.
        agent->set_stopped(true);
        player_at(c.distance);
        attack.on_state_update(*animator, state, 0);
        EXPECT_EQ(animator->get_bool("AttackMode"), !c.gives_up);
        EXPECT_EQ(agent->is_stopped(), !c.gives_up);
        EXPECT_EQ(agent->destination(), (Vec3{0, 0, 1.2f})) << "not refreshed while attacking";
    }
}

TEST_F(EnemyTest, ChaseAndAttackNameWhatTheSceneLacks) {
    player.set_tag("Untagged");
    FollowBehavior follow;
    AttachBehaviour attack;
    try {
        follow.on_state_enter(*animator, state, 0);
        FAIL() << "no player: expected an error";
    } catch (const NullReference& e) {
        // Both the missing tag and the enemy's name have to be in the message, so that whoever
        // reads it knows what to add and which object asked for it.
        EXPECT_NE(std::string(e.what()).find("no object tagged \"Player\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Enemy"), std::string::npos) << e.what();
    }
    player.set_tag("Player");
    // The player is back by now, so the missing agent is what makes entry fail. The fixture's
    // agent pointer must not be used after this.
    engine.destroy(*agent);
    engine.frame(level_test::frame_time);
    EXPECT_THROW(attack.on_state_enter(*animator, state, 0), NullReference);
}

// ---- patrol -------------------------------------------------------------------------------------

struct PatrolTest : EnemyTest {
    // Built after the base fixture, so the engine is already there. The component keeps the list
    // of points, and the tag on its object is how a patrol finds it.
    GameObject& holder = engine.create_object("PatrolSpots");
    PatrolSpots& spots = holder.add_component<PatrolSpots>();

    PatrolTest() { holder.set_tag("PatrolSpots"); }
    // Adds to the list without emptying it, so a test that wants a fresh route clears patrolPoints
    // first. The positions are set in world space.
    void points(std::initializer_list<Vec3> at) {
        for (Vec3 p : at) {
            GameObject& point = engine.create_object("Point", &holder);
            point.transform().set_position(p);
            spots.patrolPoints.emplace_back(&point);
        }
    }
    Vec3 at() const { return enemy.transform().position(); }
    // The order matters: the engine's frame sets the time step, and the update then moves by speed
    // times that step. The enemy's own animator runs no behaviours, so this call is its only
    // patrol step.
    void step(PatrolBehavior& patrol, double dt = 0.25) {
        engine.frame(dt);  // the frame time the step reads
        patrol.on_state_update(*animator, state, 0);
    }
};

TEST_F(PatrolTest, APointLevelInXAndYIsReachedWhateverItsDepth) {
    points({{5, 3, 20}});
    enemy.transform().set_position({5, 3, 7});
    // The point is 13 units away in depth and level in x and y. If depth counted, the enemy would
    // walk and its z would become 0, so an unchanged z of 7 proves that it does not.
    PatrolBehavior patrol;
    patrol.speed = 2;
    patrol.on_state_enter(*animator, state, 0);
    step(patrol);
    EXPECT_EQ(at(), (Vec3{5, 3, 7})) << "reached: a new point is drawn, nothing moves";
    EXPECT_EQ(patrol.target_index(), 0);
}

TEST_F(PatrolTest, WalkingMovesXAndYAtTheSpeedAndPutsZAtZero) {
    struct Case {
        float speed;
        Vec3 from;
        Vec3 expected;  // after one step of 0.25 s towards (3, 4, 9)
    };
    // At speed 2 a step covers 0.5 units. The point is 5 units away in x and y, the root of 9 +
    // 16, so the enemy moves a tenth of the way, to 0.3 and 0.4. At speed 100 the step would be 25
    // and is cut short at the point. In the third case the gap is 0.1, so nothing moves and z
    // keeps its 9.
    for (Case c : {Case{2, {0, 0, 4}, {0.3f, 0.4f, 0}},  // half a unit along (3, 4)
                   Case{100, {0, 0, 4}, {3, 4, 0}},      // closer than a step: lands on it
                   Case{2, {3, 4.1f, 9}, {3, 4.1f, 9}},  // within 0.2: reached, not moved
                   Case{0, {1, 1, 0}, {1, 1, 0}}}) {     // speed 0: never moves
        SCOPED_TRACE(c.speed);
        // Without this the points of earlier cases would stay in the list and could be drawn
        // instead.
        spots.patrolPoints.clear();
        points({{3, 4, 9}});
        enemy.transform().set_position(c.from);
        PatrolBehavior patrol;
        patrol.speed = c.speed;
        patrol.on_state_enter(*animator, state, 0);
        step(patrol);
        EXPECT_LT(distance(at(), c.expected), 1e-5f) << at().x << " " << at().y << " " << at().z;
    }
}

TEST_F(PatrolTest, WithOnePointTheEnemyWalksThereAndStays) {
    points({{4, 0, 0}});
    PatrolBehavior patrol;
    patrol.speed = 3;
    patrol.on_state_enter(*animator, state, 0);
    // A step covers 0.75 units. Five of them reach 3.75, which is still 0.25 short and outside the
    // 0.2 limit, and the sixth lands on 4. The remaining steps keep drawing the same single point,
    // so the enemy stays.
    for (int f = 0; f < 20; ++f) step(patrol, 0.25);
    EXPECT_LT(distance(at(), Vec3{4, 0, 0}), 1e-5f);
    EXPECT_EQ(patrol.target_index(), 0);

    PatrolBehavior idle_patrol;  // speed 0, as unset scene data leaves it
    enemy.transform().set_position({0, 0, 0});
    idle_patrol.on_state_enter(*animator, state, 0);
    for (int f = 0; f < 20; ++f) step(idle_patrol, 0.25);
    EXPECT_EQ(at(), (Vec3{0, 0, 0}));
}

TEST_F(PatrolTest, DrawsEveryPointAndStopsPatrollingWhenSpaceGoesDown) {
    points({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    PatrolBehavior patrol;
    std::set<int> drawn;
    // Each entry draws afresh. With even odds, sixty draws would leave out one of the three points
    // less than once in ten billion runs.
    for (int i = 0; i < 60; ++i) {
        patrol.on_state_enter(*animator, state, 0);
        drawn.insert(patrol.target_index());
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));

    animator->set_bool("isPatrolling", true);
    // A step without the key comes first, to show that it is the press and not the update that
    // ends the patrol.
    step(patrol);
    EXPECT_TRUE(animator->get_bool("isPatrolling"));
    press_space();
    patrol.on_state_update(*animator, state, 0);
    EXPECT_FALSE(animator->get_bool("isPatrolling"));
}

TEST_F(PatrolTest, AHolderWithoutPointsOrNoHolderIsNamed) {
    PatrolBehavior patrol;
    try {
        patrol.on_state_enter(*animator, state, 0);
        FAIL() << "expected an error";
    } catch (const NullReference& e) {
        // Both failures here throw the same type, so the text is what tells an empty list from a
        // missing holder.
        EXPECT_NE(std::string(e.what()).find("no patrol points"), std::string::npos) << e.what();
    }
    holder.set_tag("Untagged");
    EXPECT_THROW(patrol.on_state_enter(*animator, state, 0), NullReference);
}

// ---- punch sound ----------------------------------------------------------------------------------

TEST_F(EnemyTest, TheSoundStateReplacesTheCameraSourcesClipAndPlaysIt) {
    GameObject& camera = engine.create_object("GameplayCamera");
    camera.set_tag("MainCamera");
    SoundBehaviour sound;
    sound.punchSound = clip("audio/punch.wav");
    EXPECT_THROW(sound.on_state_enter(*animator, state, 0), NullReference) << "a camera without a source";

    auto& source = camera.add_component<AudioSource>();
    source.play_on_awake = false;
    // Starts with another clip, so the check below sees a real replacement.
    source.set_clip(clip("audio/click1.wav"));
    engine.frame(level_test::frame_time);
    sound.on_state_enter(*animator, state, 0);
    EXPECT_EQ(sound._audioSource.get(), &source);
    // Compares the pointers: the source has to hold the very clip the behaviour was given.
    EXPECT_EQ(source.clip(), sound.punchSound);
    EXPECT_TRUE(source.is_playing());
}

// ---- a brute from the template in a small level ------------------------------------------------------

struct BruteTest : ::testing::Test {
    // Comes before the engine for the same reason as in EnemyTest: the level has to start with the
    // silent output.
    SilentAudio silent;
    Engine engine;
    level_test::Stage stage{engine};
    GameObject* brute = nullptr;

    BruteTest() {
        engine.system<audio::AudioSystem>();
        // The punch sound state plays through a source on the camera and throws if there is none,
        // so the stage's camera gets one before the fight.
        auto& punch_source = stage.camera->add_component<AudioSource>();
        punch_source.play_on_awake = false;
        GameObject& surface = engine.create_object("NavSurface", stage.env);
        auto& source = surface.add_component<navigation::NavMeshSource>();
        source.shape = navigation::NavShape::plane;
        source.size = {40, 0, 40};
        stage.play(1);
        // The surface has to exist before the rebuild, and the mesh before the brute, whose agent
        // needs ground to walk on. EXPECT is used because ASSERT returns from the function, which
        // a constructor does not allow.
        EXPECT_TRUE(engine.system<navigation::NavigationWorld>().rebuild());
        auto enemy = Assets::load<Template>("templates/MeleeEnemy.json");
        const Vec3 player = stage.player().object->transform().position();
        // Placed ten units from the player and parented to the mission, so that it is switched off
        // along with the level.
        brute = &spawn(engine, *enemy, player + Vec3{0, 0, 10}, Quat::identity(), stage.missions[1]);
    }
    float gap() {
        Vec3 d = stage.player().object->transform().position() - brute->transform().position();
        return length(d);
    }
};

TEST_F(BruteTest, ChasesAStandingPlayerAndPunchesUntilTheLevelIsLost) {
    auto& animator = *brute->get_component<Animator>();
    auto& fist = *brute->get_component<EnemyPunch>();
    PlayerHealth& health = *stage.player().health;
    // Lowered to keep the fight short. At 5 or 6 a punch, 40 points last for seven or eight hits:
    // six hits take 36 at most, and seven can take 42. The lower bound on hits further down comes
    // from this.
    health.TotalHeath = 40;

    bool stepped = false;
    for (int f = 0; f < 18; ++f) {  // the idle state's first frame and the blend out of it
        engine.frame(level_test::frame_time);
        // Collected over the frames, since a short step sound may have ended by the time the loop
        // does.
        stepped = stepped || brute->get_component<AudioSource>()->is_playing();
    }
    EXPECT_EQ(animator.current_state().name, "Follow") << "idle asks to follow at once";
    EXPECT_TRUE(stepped) << "the step sound on chase";

    // Shared by both waiting loops: the first gives up at 1200 frames and the second carries on
    // from there to 3600. A brute that never arrives therefore fails the test instead of hanging
    // it.
    int frames = 0;
    while (fist.hits() == 0 && frames++ < 60 * 20) engine.frame(level_test::frame_time);
    ASSERT_GT(fist.hits(), 0) << "never landed a punch; gap " << gap();
    EXPECT_LT(gap(), 1.5f);
    EXPECT_TRUE(animator.get_bool("AttackMode"));
    EXPECT_TRUE(brute->get_component<NavMeshAgent>()->is_stopped());
    // This comparison relies on the asset store returning the same clip object when a path is
    // loaded again.
    EXPECT_EQ(stage.camera->get_component<AudioSource>()->clip(), Assets::load<AudioClip>("audio/punch.wav"));
    // Read straight after the loop stops at the first hit, before another punch can land.
    const int first_hit = 40 - health.TotalHeath;
    EXPECT_TRUE(first_hit == 5 || first_hit == 6) << first_hit;
    EXPECT_FLOAT_EQ(stage.health_bar->value(), float(health.TotalHeath));

    while (!health.died() && frames++ < 60 * 60) engine.frame(level_test::frame_time);
    ASSERT_TRUE(health.died());
    EXPECT_LE(health.TotalHeath, 0);
    EXPECT_GE(fist.hits(), 7);
    EXPECT_FALSE(brute->active_in_hierarchy()) << "switched off with the level's play objects";
    // The fail panel follows the death with a delay, so the stage runs on before it is checked.
    stage.run_for(4.5);
    EXPECT_TRUE(stage.fail_panel->active_self());
}

TEST_F(BruteTest, APlayerWhoKeepsAwayIsNeverHit) {
    auto& fist = *brute->get_component<EnemyPunch>();
    const float start_gap = gap();
    const Vec3 brute_start = brute->transform().position();
    // The player walks away faster than the brute runs, straight along -z.
    for (int f = 0; f < 60 * 8; ++f) {
        Transform& t = stage.player().object->transform();
        // The player is moved by hand before each frame, so the brute chases a position that has
        // already changed. Scaling by the frame time makes this 4 units a second.
        t.set_position(t.position() + Vec3{0, 0, -4.0f * float(level_test::frame_time)});
        engine.frame(level_test::frame_time);
    }
    EXPECT_EQ(fist.hits(), 0);
    EXPECT_GT(gap(), start_gap) << "outrun";
    // Guards against a hollow pass: a brute that stood still would also score no hits and fall
    // further behind.
    EXPECT_GT(distance(brute->transform().position(), brute_start), 10.0f) << "it did give chase";
    EXPECT_EQ(stage.player().health->TotalHeath, 500);
}

}  // namespace
