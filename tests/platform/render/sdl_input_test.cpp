// The window's input translation: SDL events to the engine's keyboard, mouse and touches, in
// the UI's pixel space (bottom-left origin, y up, high-DPI drawable pixels).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/input/input_system.hpp"
#include "platform/input/keyboard.hpp"
#include "platform/render/sdl_input.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"

using namespace platform;
using platform::render::detail::PointerSpace;
using platform::render::detail::SdlInputFeed;

namespace {

// Feeds hand-built SDL events to the translator and checks what the engine's keyboard, mouse,
// touches and UI make of them. A test fills in an event, passes it to feed() with the engine and
// the pointer space, then runs engine.frame() before reading the result. The engine and the feed
// live for the whole test, so held buttons and a locked cursor carry over between its steps. One
// test sends no events and instead checks the translator's key and button names against those the
// input system knows.
struct SdlInput : ::testing::Test {
    Engine engine;
    SdlInputFeed feed;
    PointerSpace space;  // a 640 × 360 window on a screen with two pixels per point
    void SetUp() override {
        space.window_size = {640, 360};
        space.drawable_size = {1280, 720};
    }
    input::InputSystem& input() { return input::InputSystem::of(engine); }
};

TEST_F(SdlInput, KeysGoToTheKeyboardByTheirNamesAndRepeatsAreNotNewPresses) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.scancode = SDL_SCANCODE_W;
    EXPECT_TRUE(feed.feed(down, engine, space));
    engine.frame(1.0 / 60);
    EXPECT_TRUE(input::Keyboard::of(engine).went_down("W"));
    // went_down holds for the frame of the press only, while is_down lasts until the release; the
    // next steps tell the two apart.
    down.key.repeat = 1;
    // Only the repeat flag has changed, as when SDL reports a key that is being held.
    feed.feed(down, engine, space);
    engine.frame(1.0 / 60);
    EXPECT_TRUE(input::Keyboard::of(engine).is_down("W"));
    EXPECT_FALSE(input::Keyboard::of(engine).went_down("W"));
    SDL_Event up{};
    up.type = SDL_KEYUP;
    up.key.keysym.scancode = SDL_SCANCODE_W;
    feed.feed(up, engine, space);
    engine.frame(1.0 / 60);
    EXPECT_TRUE(input::Keyboard::of(engine).went_up("W"));
}

TEST_F(SdlInput, AFreePointerOnlyPointsAndALockedOneLooks) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 60;
    motion.motion.xrel = 40;
    motion.motion.yrel = 10;
    feed.feed(motion, engine, space);
    engine.frame(1.0 / 60);
    // SDL's 100, 60 points from the top left double to 200, 120 pixels; flipping y gives 720 - 120
    // = 600 from the bottom.
    EXPECT_EQ(input().mouse_position(), (Vec2{200, 720 - 120}));
    EXPECT_EQ(input().mouse().delta, (Vec2{0, 0})) << "moving towards a button must not turn the camera";

    input().set_cursor_locked(true);
    // The lock is set on the input system; this passes the engine's cursor state on to the feed
    // before the next motion.
    feed.apply_cursor_state(engine);
    feed.feed(motion, engine, space);
    engine.frame(1.0 / 60);
    // The relative motion is doubled like the position, and its y changes sign: 40, 10 becomes 80,
    // -20.
    EXPECT_EQ(input().mouse().delta, (Vec2{80, -20}));
    // The input system's lock is not touched; the false argument alone stops the looking.
    feed.apply_cursor_state(engine, false);  // the window lost the focus
    feed.feed(motion, engine, space);
    engine.frame(1.0 / 60);
    EXPECT_EQ(input().mouse().delta, (Vec2{0, 0})) << "a window in the background holds no pointer";
}

TEST_F(SdlInput, EscapeIsAKeyLikeAnyOther) {
    input().set_cursor_locked(true);
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    feed.feed(escape, engine, space);
    engine.frame(1.0 / 60);
    EXPECT_TRUE(input::Keyboard::of(engine).went_down("Escape"));
    EXPECT_TRUE(input().cursor_locked()) << "the game's pause frees the pointer, not the window";
}

TEST_F(SdlInput, EveryNamedScancodeIsAKeyTheInputSystemKnows) {
    int named = 0;
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        const std::string_view name = render::detail::key_name(code);
        // An empty name marks a scancode without a key here, which is no error.
        if (name.empty()) continue;
        ++named;
        EXPECT_TRUE(input::is_known_key(name)) << name;
    }
    // Without this lower bound, a lookup that returned only empty names would pass the loop
    // without checking anything.
    EXPECT_GT(named, 60);
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const std::string_view name = render::detail::gamepad_button(b);
        if (!name.empty()) EXPECT_FALSE(input::gamepad_button_name(name).empty()) << name;
    }
}

TEST_F(SdlInput, MouseAndFingersLandInDrawablePixelsFromTheBottomLeft) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 60;
    motion.motion.xrel = 5;
    motion.motion.yrel = 10;
    feed.feed(motion, engine, space);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 100;
    press.button.y = 60;
    feed.feed(press, engine, space);
    engine.frame(1.0 / 60);
    EXPECT_EQ(input().mouse_position().x, 200);
    EXPECT_EQ(input().mouse_position().y, 720 - 120);
    EXPECT_TRUE(input().get_mouse_button_down(input::MouseButton::left));

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.75f;
    // SDL gives finger positions as fractions of the window from the top left: 0.25 × 1280 = 320,
    // and (1 - 0.75) × 720 = 180 from the bottom.
    feed.feed(finger, engine, space);
    engine.frame(1.0 / 60);
    ASSERT_EQ(input().touch_count(), 1);
    EXPECT_EQ(input().get_touch(0).finger_id, 3);
    EXPECT_FLOAT_EQ(input().get_touch(0).position.x, 320);
    EXPECT_FLOAT_EQ(input().get_touch(0).position.y, 180);

    // The mouse events SDL makes up from touches are not a second pointer.
    SDL_Event synthetic = press;
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    // The left button is still held from the press above, so a right button is used: if the event
    // got through, it would show.
    synthetic.button.button = SDL_BUTTON_RIGHT;
    feed.feed(synthetic, engine, space);
    engine.frame(1.0 / 60);
    EXPECT_FALSE(input().get_mouse_button(input::MouseButton::right));
}

// A button that counts its clicks.
struct Counter : Component {
    int clicks = 0;
    void Count() { ++clicks; }
};

TEST_F(SdlInput, LeftClicksAndFingersPressTheUi) {
    // The UI must be laid out in the same 1280 × 720 pixels that the pointer positions are
    // translated to.
    ui::Screen::set_size({1280, 720});
    GameObject& canvas = engine.create_object("Canvas");
    canvas.add_component<ui::Canvas>();
    GameObject& target = engine.create_object("Button", &canvas);
    auto& rect = target.add_component<ui::RectTransform>();
    rect.size_delta = {400, 200};
    target.add_component<ui::Image>();
    auto& button = target.add_component<ui::Button>();
    auto& counter = target.add_component<Counter>();
    button.on_click.push_back({});
    button.on_click.back().target = platform::Ref<GameObject>(&target);
    // The click handler is found by name, so these two strings must match the registration at the
    // end of the file.
    button.on_click.back().component = "SdlInputCounter";
    button.on_click.back().method = "Count";

    // The middle of the window, in SDL's points from the top left.
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 320;
    press.button.y = 180;
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    feed.feed(press, engine, space);
    feed.feed(release, engine, space);
    // Press and release both arrive before this frame, so a click shorter than a frame must still
    // count once.
    engine.frame(1.0 / 60);
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_FALSE(input().get_mouse_button_down(input::MouseButton::left)) << "the click was the button's alone";

    // Beside the button the click is the game's.
    press.button.x = release.button.x = 20;
    // 20 points become 40 pixels from the left, far from the 400-pixel-wide button that was hit at
    // x = 640.
    feed.feed(press, engine, space);
    engine.frame(1.0 / 60);
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_TRUE(input().get_mouse_button_down(input::MouseButton::left));
    // Ends the press that went to the game, so the mouse is up before the finger taps.
    feed.feed(release, engine, space);
    engine.frame(1.0 / 60);

    SDL_Event down{};
    down.type = SDL_FINGERDOWN;
    down.tfinger.fingerId = 2;
    down.tfinger.x = 0.5f;
    down.tfinger.y = 0.5f;
    SDL_Event up = down;
    up.type = SDL_FINGERUP;
    // The tap lands at 640, 360, the same spot as the first click, and again begins and ends
    // within one frame.
    feed.feed(down, engine, space);
    feed.feed(up, engine, space);
    engine.frame(1.0 / 60);
    EXPECT_EQ(counter.clicks, 2);
    // The screen size is set through the class, not this test's engine, so it is put back for the
    // tests that follow.
    ui::Screen::reset();
}

}  // namespace

#include "platform/runtime/reflect.hpp"
using SdlInputCounter = Counter;
// Registration makes Counter::Count reachable by the strings the button's handler holds; renaming
// either one here means changing it there as well.
AXESTORM_REGISTER_TYPE_NAMED(SdlInputCounter, "SdlInputCounter") { type.method("Count", &SdlInputCounter::Count); }
