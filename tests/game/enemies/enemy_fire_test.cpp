// Enemy guns, their bullets and aiming parts: the firing range, the cooldown, the bullet's launch
// and what it does to the player.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/enemies/Bullet.hpp"
#include "game/enemies/Weapon.hpp"
#include "game/enemies/lookatplayer.hpp"
#include "game/level_stage.hpp"
#include "platform/physics/rigidbody.hpp"

namespace {

using namespace platform;

// A gun that spawns a plain marker object, so every shot stays countable.
struct GunTest : ::testing::Test {
    // Declared before the player, because members are built in this order and the player is
    // created from the engine.
    Engine engine;
    GameObject& player = engine.create_object("Player");
    std::shared_ptr<Template> shot = std::make_shared<Template>();

    GunTest() {
        // No test hands a gun its target; the guns are expected to end up with this tagged object
        // by themselves.
        player.set_tag("Player");
        shot->root.name = "Shot";
    }
    Weapon& gun(Vec3 position) {
        GameObject& g = engine.create_object("Gun");
        g.transform().set_position(position);
        auto& w = g.add_component<Weapon>();
        w.bullet = shot;
        return w;
    }
    // Spawned copies carry the template's name plus "(Clone)". The shots are never cleared away,
    // so the total only grows within a test and callers compare it with a count taken beforehand.
    int shots() const {
        int n = 0;
        for (const auto& root : engine.roots()) n += root->name() == "Shot(Clone)";
        return n;
    }
};

TEST_F(GunTest, FiresOnlyWhileThePlayerIsCloserThanFortyFive) {
    struct Case {
        float distance;
        bool fires;
    };
    for (Case c : {Case{44.9f, true}, Case{45.0f, false}, Case{60.0f, false}}) {
        SCOPED_TRACE(c.distance);
        const int before = shots();
        Weapon& w = gun({0, 0, c.distance});
        // Three frames are enough for one shot, which comes on the second frame, and too few for
        // the cooldown to allow another.
        engine.run_frames(3, level_test::frame_time);
        EXPECT_EQ(w.target.get(), &player);
        EXPECT_EQ(shots() - before, c.fires ? 1 : 0);
        // The gun is removed and a frame is run before the next case, so it cannot add a shot to
        // that case's count.
        engine.destroy(w.game_object());
        engine.frame(level_test::frame_time);
    }
}

// Works through the cooldown in steps of 0.25 s, which floats hold exactly, so the boundary is
// really tested. The first shot falls at 0.5 s and the next is due after 2.5 s. Frame 10 lands on
// 2.5 and stays silent, because the comparison is strict; frame 11 at 2.75 fires and moves the
// limit to 4.75. Each shot therefore comes nine frames after the last.
TEST_F(GunTest, FiresOnItsSecondFrameThenAfterEachFurtherCooldown) {
    Weapon& w = gun({0, 0, 10});
    const Vec3 at_gun = w.transform().position();
    std::vector<int> fired_on;
    for (int f = 1; f <= 30; ++f) {
        const int before = shots();
        engine.frame(0.25);
        if (shots() > before) fired_on.push_back(f);
    }
    // Game time 0.5, then the first frames later than 2.5, 4.75 and 7.0.
    EXPECT_EQ(fired_on, (std::vector<int>{2, 11, 20, 29}));
    // Whichever shot the loop ends on will do, since the gun has not moved and all of them start
    // at its position.
    GameObject* first = nullptr;
    for (const auto& root : engine.roots())
        if (root->name() == "Shot(Clone)") first = root.get();
    ASSERT_NE(first, nullptr);
    EXPECT_LT(distance(first->transform().position(), at_gun), 1e-6f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(dot(first->transform().rotation(), Quat::identity())), 1.0f, 1e-6f);

    // Out of range the cooldown waits; back in range after a long time it fires at once.
    player.transform().set_position({0, 0, 100});
    // Ten seconds at a distance of 90, far longer than the cooldown, so a shot is already due when
    // the player returns.
    engine.run_frames(40, 0.25);
    const int before = shots();
    player.transform().set_position({0, 0, 0});
    engine.frame(0.25);
    EXPECT_EQ(shots(), before + 1);

    // The player stays in range and the cooldown runs out again, so the cleared target is the one
    // reason left for silence. It also shows that the gun does not look the player up a second
    // time.
    w.target.reset();
    engine.run_frames(40, 0.25);
    EXPECT_EQ(shots(), before + 1) << "a gun without a target stays silent";
}

TEST_F(GunTest, TheAimingPartFollowsTheTargetAtAnyDistanceUntilItIsCleared) {
    Weapon& w = gun({0, 0, 0});
    GameObject& turret = engine.create_object("Turret", &w.game_object());
    // The player is placed at this same height of 1.4 below, which keeps the expected directions
    // purely horizontal.
    turret.transform().set_local_position({0, 1.4f, 0});
    turret.add_component<lookatplayer>()._weapon = &w;
    // At 80 units the gun itself would not fire, yet the turret still has to turn.
    player.transform().set_position({80, 1.4f, 0});
    engine.run_frames(2, level_test::frame_time);
    EXPECT_LT(distance(turret.transform().forward(), Vec3{1, 0, 0}), 1e-5f);

    player.transform().set_position({0, 1.4f, -80});
    engine.frame(level_test::frame_time);
    EXPECT_LT(distance(turret.transform().forward(), Vec3{0, 0, -1}), 1e-5f);

    w.target.reset();
    // The rotation is saved after the target is cleared and before the player moves, so a single
    // further turn would break the exact comparison.
    const Quat held = turret.transform().rotation();
    player.transform().set_position({-80, 1.4f, 0});
    engine.run_frames(2, level_test::frame_time);
    EXPECT_EQ(turret.transform().rotation(), held);
}

// ---- bullets ----------------------------------------------------------------------------------------

struct BulletTest : ::testing::Test {
    Engine engine;
    level_test::Stage stage{engine};
    std::shared_ptr<const Template> bullet_template = Assets::load<Template>("templates/Bullet.json");

    // The level has to be playing before a bullet is spawned, as the bullets take their target
    // from the stage's player.
    BulletTest() { stage.play(1); }

    Bullet& spawn_bullet(Vec3 position) {
        GameObject& b = spawn(engine, *bullet_template, position, Quat::identity());
        return *b.get_component<Bullet>();
    }
    Vec3 velocity(Bullet& b) { return b.get_component<physics::Rigidbody>()->velocity(); }
};

TEST_F(BulletTest, IsLaunchedAtThePlayerWithAnUpwardBoost) {
    const Vec3 player = stage.player().object->transform().position();
    Bullet& behind = spawn_bullet(player + Vec3{0, 0, -10});
    Bullet& on_player = spawn_bullet(player);
    // A frame of zero length starts the bullets without giving gravity time to alter the launch
    // velocity. The bullet ten units behind gets 7 along z and 17 upwards; the one on the player
    // has no direction and keeps the 17 alone, without a division by zero length.
    engine.frame(0);  // the bullets' first frame, before any physics step
    EXPECT_EQ(behind.target.get(), stage.player().object);
    EXPECT_LT(distance(velocity(behind), Vec3{0, 17, 7}), 1e-5f);
    EXPECT_LT(distance(velocity(on_player), Vec3{0, 17, 0}), 1e-5f) << "zero direction: straight up";
}

TEST_F(BulletTest, HittingThePlayerTakesFiveOrSixAndRemovesTheBullet) {
    level_test::Character& player = stage.player();
    Collider& body = *player.object->get_component<Collider>();
    std::set<int> damage;
    // The damage varies between shots, so thirty of them give both values room to turn up. Even at
    // 6 each they take 180 of the player's 500, so the player outlives the loop.
    for (int shot = 0; shot < 30; ++shot) {
        Bullet& b = spawn_bullet(player.object->transform().position() + Vec3{0, 0, -20});
        engine.frame(level_test::frame_time);
        Ref<GameObject> bullet_object(b.game_object());
        const int before = player.health->TotalHeath;
        // The hit is delivered by hand, with the bullet still 20 units away, so the result does
        // not depend on its flight. The Ref taken above turns false once the object is destroyed.
        b.on_trigger_enter(body);
        damage.insert(before - player.health->TotalHeath);
        EXPECT_FLOAT_EQ(stage.health_bar->value(), float(player.health->TotalHeath));
        engine.frame(level_test::frame_time);
        EXPECT_FALSE(bullet_object) << "gone at once";
    }
    EXPECT_EQ(damage, (std::set<int>{5, 6}));
}

TEST_F(BulletTest, HittingAnythingElseIsLoggedAndTheBulletFliesOnForFiveSeconds) {
    GameObject& wall = engine.create_object("Wall");
    auto& wall_collider = wall.add_component<physics::BoxCollider>();
    Bullet& b = spawn_bullet({0, 0, -60});
    Ref<GameObject> bullet_object(b.game_object());
    engine.frame(level_test::frame_time);
    // Opened just before the hit, so that the count covers this one call.
    level_test::LogWindow log;
    b.on_trigger_enter(wall_collider);
    EXPECT_EQ(log.count("Hit!Wall"), 1u);
    EXPECT_EQ(stage.player().health->TotalHeath, 500);
    // Together with the first frame this stays just short of five seconds, and the 0.15 s below
    // carries the bullet past them.
    stage.run_for(4.9);
    EXPECT_TRUE(bullet_object);
    stage.run_for(0.15);
    EXPECT_FALSE(bullet_object);
}

TEST_F(BulletTest, BulletsFlyThroughEachOtherButStillHitThePlayer) {
    // Listens beside the Bullet component on the same object and records whatever that object's
    // trigger touches.
    struct Heard : Component {
        std::vector<std::string> names;
        void on_trigger_enter(Collider& other) override { names.push_back(other.game_object().name()); }
    };
    // Two bullets fired from one spot overlap all the way; neither hears the other.
    auto& first = spawn_bullet({0, 20, -60}).game_object().add_component<Heard>();
    auto& second = spawn_bullet({0, 20, -60}).game_object().add_component<Heard>();
    // The pair starts 60 units back and moves at 7 units a second towards the player, so it is
    // still far away when the damage is read at the end. That loss can only come from the third
    // bullet.
    stage.run_for(0.5);
    for (const auto* heard : {&first, &second})
        for (const std::string& name : heard->names) EXPECT_EQ(name.find("Bullet"), std::string::npos) << name;

    Ref<GameObject> on_player(spawn_bullet(stage.player().object->transform().position()).game_object());
    stage.run_for(0.1);
    EXPECT_FALSE(on_player) << "hit the player and was removed";
    EXPECT_LT(stage.player().health->TotalHeath, 500);
}

}  // namespace
