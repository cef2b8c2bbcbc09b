// The window's own events: focus and minimising pause the application, quitting closes.
#include <SDL2/SDL.h>

#include <vector>

#include "render_fixture.hpp"

using namespace platform;

namespace {

struct PauseWatcher : Component {
    // Holds every call in order, so a repeated pause would show up as a second true.
    std::vector<bool> calls;
    void on_application_pause(bool paused) override { calls.push_back(paused); }
};

struct WindowEvents : render_test::RenderFixture {
    // The event goes through SDL's own queue, where it waits for the next pump. SDL copies it, so
    // the local may go out of scope.
    void push_window_event(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
};

TEST_F(WindowEvents, FocusLossAndMinimisingPauseOnceAndRegainingResumes) {
    auto& watcher = engine.create_object("Watcher").add_component<PauseWatcher>();
    engine.frame(1.0 / 60);
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    push_window_event(SDL_WINDOWEVENT_MINIMIZED);  // already paused: not told twice
    EXPECT_TRUE(renderer->window()->pump_events(engine));
    push_window_event(SDL_WINDOWEVENT_RESTORED);
    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(renderer->window()->pump_events(engine));
    // Four events over two pumps leave two calls: one pause for the first pair and one resume for
    // the second.
    EXPECT_EQ(watcher.calls, (std::vector<bool>{true, false}));
}

TEST_F(WindowEvents, QuitEndsThePump) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(renderer->window()->pump_events(engine));
    // The quit event was taken off the queue by the first pump, so the second finds none.
    EXPECT_TRUE(renderer->window()->pump_events(engine)) << "the request is not remembered";
}

}  // namespace
