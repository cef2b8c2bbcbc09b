// The touch character's action readers and the control-scheme lock.
#include "free_look_stage.hpp"
#include "game/player/MobileDisableAutoSwitchControls.hpp"
#include "game/player/PlayerInputsWithFreeLookCamera.hpp"

namespace {

using namespace platform;
using free_look_test::FreeLookStage;

TEST_F(FreeLookStage, InputsReadMoveLookAndRunFromThePlayerInput) {
    auto& inputs = hero.add_component<PlayerInputsWithFreeLookCamera>();
    frame();
    EXPECT_EQ(inputs.OnMove(), (Vec2{0, 0}));
    EXPECT_FALSE(inputs.OnRun());

    input().key_down("w");
    input().key_down("LeftShift");
    frame();
    // Checks the direction and a clear deflection without fixing the exact size the action
    // delivers.
    EXPECT_GT(inputs.OnMove().y, 0.5f);
    EXPECT_TRUE(inputs.OnRun());

    // A new action set on the component is followed, not read after it is gone.
    input().key_up("w");
    input().key_up("LeftShift");
    frame();
    // The keys were released and a frame run first, so the old set is at rest. The reads below
    // come straight after the swap, with no frame between, and must already cope with the new set.
    player_input.set_actions_asset(Assets::load<input::InputActionAsset>("input/CaldrexInputAction.inputactions"));
    EXPECT_EQ(inputs.OnLook(), (Vec2{0, 0}));
    EXPECT_FALSE(inputs.OnRun());
    input().key_down("LeftShift");
    frame();
    EXPECT_TRUE(inputs.OnRun());
}

TEST_F(FreeLookStage, InputsWithoutAnActionSetReportTheCharacterAndReadAtRest) {
    // This object is active from the start and its action set is never assigned, unlike the
    // stage's hero.
    input::PlayerInput& bare = engine.create_object("BareHero").add_component<input::PlayerInput>();
    auto& inputs = bare.game_object().add_component<PlayerInputsWithFreeLookCamera>();
    level_test::LogWindow log;
    frame();
    // Counted before the reads below, so the single report belongs to the first frame.
    EXPECT_EQ(log.count("PlayerInputsWithFreeLookCamera.start on 'BareHero'"), 1u);
    EXPECT_EQ(inputs.OnMove(), (Vec2{0, 0}));
    EXPECT_FALSE(inputs.OnRun());
}

TEST_F(FreeLookStage, TheSchemeLockKeepsTheStartingSchemeWhenAnotherDeviceIsUsed) {
    auto& lock = hero.add_component<MobileDisableAutoSwitchControls>();
    // Set before the first frame, by the end of which the flag must be on.
    lock.playerInput = &player_input;
    frame();
    EXPECT_TRUE(player_input.never_auto_switch_schemes);
    // Kept as a copy, so the comparison at the end is with the scheme's name from before the
    // gamepad was used.
    const std::string scheme = player_input.current_control_scheme();
    input().gamepad_connected(1);
    input().gamepad_button(1, "buttonSouth", true);
    frame();
    EXPECT_EQ(player_input.current_control_scheme(), scheme);
}

}  // namespace
