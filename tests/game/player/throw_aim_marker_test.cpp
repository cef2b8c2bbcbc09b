// The aim marker: on the ground 10 units ahead of the character while a throw could start now,
// hidden while the character is in the air, punching, sprinting or has its axe out, back once the
// axe is caught; it sits on the terrain even where a building stands at the aim point.
#include <gtest/gtest.h>

#include "game/level_stage.hpp"
#include "game/player/ThrowAimMarker.hpp"
#include "game/weapons/BoomerangWeapon.hpp"

namespace {

using namespace platform;

struct ThrowAimMarkerTest : ::testing::Test {
    Engine engine;
    level_test::Stage stage{engine};
    std::vector<GameObject*> rings{nullptr};  // [character number]
    level_test::Character* c = nullptr;
    GameObject* ring = nullptr;

    ThrowAimMarkerTest() {
        GameObject& markers = engine.create_object("AimMarkers", stage.holder);
        for (int n = 1; n <= level_test::Stage::characters; ++n) {
            level_test::Character& character = stage.players[n];
            character.axe_real->add_component<BoomerangWeapon>();
            GameObject& holder = engine.create_object("Player" + std::to_string(n) + "Aim", &markers);
            GameObject& visual = engine.create_object("Ring", &holder);
            visual.set_active(false);
            auto& marker = holder.add_component<ThrowAimMarker>();
            marker.Character = character.controller;
            marker.Marker = &visual;
            marker.GroundLayers = 1u << level_test::ground_layer;
            rings.push_back(&visual);
        }
    }

    void play(int character = 1) {
        stage.play(1, character);
        frame();
        c = &stage.player();
        ring = rings.at(std::size_t(character));
    }
    void frame() { engine.frame(level_test::frame_time); }
    // Where the marker belongs now: 10 ahead of the character, on flat ground at height 0.
    Vec3 aim_on_flat_ground() const {
        const Transform& t = c->object->transform();
        Vec3 p = t.position() + t.forward() * 10.0f;
        p.y = ThrowAimMarker::lift;
        return p;
    }
    Vec3 marker() const { return ring->transform().position(); }
};

TEST_F(ThrowAimMarkerTest, ShowsOnTheGroundTenAheadOfThePlayingCharacterAndFollowsItEveryFrame) {
    play(2);
    ASSERT_TRUE(ring->active_self());
    EXPECT_LT(distance(marker(), aim_on_flat_ground()), 1e-4f);
    EXPECT_FALSE(rings[1]->active_self()) << "the character not in play shows no marker";

    // Walking and turning: the marker keeps up on every frame, not a frame late.
    const Vec3 start = c->object->transform().position();
    const float start_yaw = c->object->transform().euler_angles().y;
    c->inputs->MoveInput({1, 0.3f});
    for (int f = 0; f < 40; ++f) {
        frame();
        ASSERT_TRUE(ring->active_self()) << "frame " << f;
        ASSERT_LT(distance(marker(), aim_on_flat_ground()), 1e-4f) << "frame " << f;
    }
    EXPECT_GT(distance(c->object->transform().position(), start), 1.0f) << "the character walked";
    EXPECT_GT(std::abs(c->object->transform().euler_angles().y - start_yaw), 20.0f) << "and turned";
}

TEST_F(ThrowAimMarkerTest, HidesFromTheThrowUntilTheAxeIsCaughtAndShowsAgainAtOnce) {
    play();
    auto* axe = c->axe_real->get_component<BoomerangWeapon>();
    c->inputs->ThrowInput();
    frame();
    ASSERT_TRUE(c->axe_real->active_self());
    EXPECT_FALSE(ring->active_self()) << "hidden in the frame of the throw";

    // The throw animation clears the latch while the axe is still out: still no throw possible.
    for (int f = 0; f < 10; ++f) frame();
    c->controller->ResetAttack();
    int frames = 0;
    while (c->axe_real->active_self() && frames++ < 300) {
        EXPECT_FALSE(ring->active_self()) << "shown while the axe is out, outbound " << axe->outbound();
        frame();
    }
    ASSERT_FALSE(c->axe_real->active_self()) << "the axe never came home";
    EXPECT_TRUE(ring->active_self()) << "shown in the frame the axe is put away";
    EXPECT_LT(distance(marker(), aim_on_flat_ground()), 1e-4f);
}

TEST_F(ThrowAimMarkerTest, HidesWhileAirborneWhilePunchingAndWhileSprinting) {
    play();
    // Held until the character leaves the ground: a jump waits for the jump time-out to run down.
    c->inputs->JumpInput(true);
    bool left_ground = false;
    for (int f = 0; f < 120; ++f) {
        frame();
        if (!c->controller->Grounded) {
            c->inputs->JumpInput(false);
            left_ground = true;
            EXPECT_FALSE(ring->active_self()) << "shown in the air, frame " << f;
        }
        if (left_ground && c->controller->Grounded) break;
    }
    ASSERT_TRUE(left_ground) << "the jump never left the ground";
    ASSERT_TRUE(c->controller->Grounded) << "never landed";
    EXPECT_TRUE(ring->active_self()) << "shown again on landing";

    c->inputs->AttackInput();
    frame();
    ASSERT_TRUE(c->controller->FirstTimer);
    EXPECT_FALSE(ring->active_self()) << "shown during the punch";
    frame();
    EXPECT_FALSE(ring->active_self());
    c->controller->ResetAttack();
    frame();
    EXPECT_TRUE(ring->active_self()) << "shown once the punch has ended";

    // A held sprint refuses the throw, so no marker promises one.
    c->inputs->SprintInput(true);
    frame();
    EXPECT_FALSE(ring->active_self()) << "shown while sprinting";
    c->inputs->SprintInput(false);
    frame();
    EXPECT_TRUE(ring->active_self()) << "shown again once the sprint is let go";
}

// The marker sits on the terrain: not on a roof standing at the aim point, and not at the
// character's own height when the character stands higher than the ground ahead.
TEST_F(ThrowAimMarkerTest, SitsOnTheTerrainBeneathTheAimPoint) {
    struct Case {
        const char* what;
        Vec3 size;        // a box collider on the ground layer
        bool at_the_aim;  // placed at the aim point, else under the character
        float character_height;
    };
    const Case cases[] = {
        {"a building at the aim point", {4, 6, 4}, true, 0},
        {"the character on a platform", {3, 1, 3}, false, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Engine e;
        level_test::Stage s{e};
        GameObject& holder = e.create_object("Aim", s.holder);
        GameObject& visual = e.create_object("Ring", &holder);
        auto& marker = holder.add_component<ThrowAimMarker>();
        level_test::Character& player = s.players[1];
        marker.Character = player.controller;
        marker.Marker = &visual;
        marker.GroundLayers = 1u << level_test::ground_layer;

        const Transform& start = s.starts[1]->transform();
        GameObject& block = e.create_object("Block", s.env);
        block.set_layer(level_test::ground_layer);
        auto& box = block.add_component<physics::BoxCollider>();
        box.set_size(k.size);
        box.set_center({0, k.size.y / 2, 0});
        block.transform().set_position(k.at_the_aim ? start.position() + start.forward() * 10.0f : start.position());
        s.starts[1]->transform().set_position(start.position() + Vec3{0, k.character_height, 0});

        s.play(1, 1);
        for (int f = 0; f < 10; ++f) e.frame(level_test::frame_time);
        const Transform& t = player.object->transform();
        ASSERT_TRUE(player.controller->Grounded);
        ASSERT_NEAR(t.position().y, k.character_height, 0.05f);
        ASSERT_TRUE(visual.active_self());
        const Vec3 ahead = t.position() + t.forward() * 10.0f;
        EXPECT_LT(distance(visual.transform().position(), Vec3{ahead.x, ThrowAimMarker::lift, ahead.z}), 1e-3f);
    }
}

TEST_F(ThrowAimMarkerTest, WithoutACharacterOrAVisualItSaysSoAndShowsNothing) {
    level_test::LogWindow log;
    GameObject& lone = engine.create_object("LoneAim", stage.holder);
    lone.add_component<ThrowAimMarker>();
    play();
    EXPECT_EQ(log.count("ThrowAimMarker on 'Level/LoneAim' has no Character"), 1u);
    EXPECT_EQ(log.count("ThrowAimMarker on 'Level/LoneAim' has no Marker"), 1u);
    frame();
    EXPECT_TRUE(ring->active_self()) << "the characters' own markers go on";
}

}  // namespace
