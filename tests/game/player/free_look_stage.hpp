// A free-look touch character for tests: the character with its rigid body, player input on the
// touch controller's action set and animation parameters, the main camera, the movement joystick
// and the swipe area on a screen-sized canvas-free layout.
#pragma once

#include <gtest/gtest.h>

#include "game/level_stage.hpp"
#include "game/player/MobileLookInputFeeder.hpp"
#include "game/player/PlayerControllerWithFreeLookCamera.hpp"
#include "game/player/UITouchPanel.hpp"
#include "game/player/UIVirtualJoystick.hpp"
#include "platform/input/action_asset.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/player_input.hpp"
#include "platform/kits/axis_provider.hpp"
#include "platform/math/helpers.hpp"
#include "platform/math/quaternion.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/runtime/assets.hpp"
#include "platform/ui/rect_transform.hpp"

namespace free_look_test {

using namespace platform;

// One physics step per frame, so each frame is exactly one movement step.
constexpr double step = 0.02;

// Held inactive while its components are set up, so the player input wakes with its actions.
inline GameObject& inactive(GameObject& object) {
    object.set_active(false);
    return object;
}

struct FreeLookStage : ::testing::Test {
    Engine engine;
    GameObject& camera = engine.create_object("Main Camera");
    GameObject& hero = inactive(engine.create_object("TouchHero"));
    physics::Rigidbody& body = hero.add_component<physics::Rigidbody>();
    input::PlayerInput& player_input = hero.add_component<input::PlayerInput>();
    animation::Animator& animator = hero.add_component<animation::Animator>();
    GameObject& stick = engine.create_object("MoveJoystick");
    ui::RectTransform& container = stick.add_component<ui::RectTransform>();
    GameObject& handle = engine.create_object("Handle", &stick);
    ui::RectTransform& handle_rect = handle.add_component<ui::RectTransform>();
    UIVirtualJoystick& joystick = stick.add_component<UIVirtualJoystick>();
    GameObject& swipe = engine.create_object("SwipeArea");
    UITouchPanel& panel = swipe.add_component<UITouchPanel>();
    PlayerControllerWithFreeLookCamera* controller = nullptr;

    FreeLookStage() {
        camera.set_tag("MainCamera");
        body.set_use_gravity(false);
        player_input.actions_asset = Assets::load<input::InputActionAsset>("input/CaldrexInputAction.inputactions");
        animator.set_controller(level_test::parameters_only({{"Speed", "float"}, {"isPlayerRunning", "bool"}}));
        // A 200 × 200 stick in the middle of the screen, pivot centred.
        container.size_delta = {200, 200};
        joystick._joystickContainerRectTransform = &container;
        joystick._joystickHandleRectTransform = &handle_rect;
        joystick._joystickHandleObject = &handle;
        hero.set_active(true);
    }
    ~FreeLookStage() override { kits::AxisProvider::reset(); }

    PlayerControllerWithFreeLookCamera& add_controller() {
        controller = &hero.add_component<PlayerControllerWithFreeLookCamera>();
        controller->_joystickInput = &joystick;
        return *controller;
    }

    void frame() { engine.frame(step); }
    input::InputSystem& input() { return input::InputSystem::of(engine); }
    float heading() const { return hero.transform().euler_angles().y; }
    void set_heading(GameObject& object, float degrees) {
        object.transform().set_rotation(Quat::euler({0.0f, degrees, 0.0f}));
    }
    Vec3 horizontal_velocity() const { return {body.velocity().x, 0.0f, body.velocity().z}; }

    // A press on the joystick at a screen point (the screen is 1920 × 1080; its middle is the
    // stick's pivot).
    void press_stick(Vec2 screen) {
        ui::PointerEvent e;
        e.position = e.press_position = screen;
        joystick.on_pointer_down(e);
    }
    void drag_stick(Vec2 screen) {
        ui::PointerEvent e;
        e.position = screen;
        joystick.on_drag(e);
    }
    void release_stick() { joystick.on_pointer_up({}); }
    // The stick held in a direction of unit length (heading measured like a stick's).
    void hold_stick(Vec2 direction) { joystick.OutputVectorValue(direction); }
};

}  // namespace free_look_test
