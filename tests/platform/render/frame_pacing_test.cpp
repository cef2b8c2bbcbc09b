// Swapping paces the frames: the CPU never runs more than a couple of frames ahead of the GPU,
// even where the swap itself waits for nothing (the offscreen driver's surface).
#include <epoxy/gl.h>

#include "render_fixture.hpp"

namespace {

using FramePacing = render_test::RenderFixture;

GLenum status_of(GLsync fence) {
    GLint status = 0;
    glGetSynciv(fence, GL_SYNC_STATUS, 1, nullptr, &status);
    return GLenum(status);
}

TEST_F(FramePacing, AFrameTwoSwapsBackHasFinishedDrawing) {
    platform::render::Window& window = *renderer->window();
    // A frame with real work in it, marked at its end without anything waiting on the mark.
    renderer->render();
    GLsync frame_end = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    window.swap();
    for (int i = 0; i < 2; ++i) {
        renderer->render();
        window.swap();
    }
    EXPECT_EQ(status_of(frame_end), GLenum(GL_SIGNALED));
    glDeleteSync(frame_end);
}

TEST_F(FramePacing, ManyFramesInARowKeepSwapping) {
    // Fences are reused in turn: a long run neither stalls nor leaves any frame unfinished.
    platform::render::Window& window = *renderer->window();
    for (int i = 0; i < 200; ++i) {
        renderer->render();
        window.swap();
    }
    GLsync last = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    for (int i = 0; i < 2; ++i) window.swap();
    EXPECT_EQ(status_of(last), GLenum(GL_SIGNALED));
    glDeleteSync(last);
}

}  // namespace
