// Overlapped, each frame drawn in the render phase finishes the frame before it, so the window
// shows the game one frame behind while the rasteriser draws the newer scene. The pictures must
// be the very ones drawn whole, each in its turn, and a picture read is always of the newest.
#include <epoxy/gl.h>

#include <algorithm>

#include "platform/render/render_quality.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "render_fixture.hpp"

using namespace platform;
using namespace platform::render;
using render_test::height;
using render_test::width;

namespace {

struct OverlappedFrames : render_test::RenderFixture {
    Transform* box = nullptr;
    ui::RectTransform* marker = nullptr;

    // A box and a UI square that move together from frame to frame, so a frame's scene and UI
    // both tell which frame they are.
    void SetUp() override {
        RenderFixture::SetUp();
        set_render_quality(Quality::high);  // the quality whose frames overlap
        add_camera({0, 3, -7}, {0, 0.5f, 0});
        add_light({50, 30, 0});
        add_mesh(MeshKind::plane, {0, 0, 0}, {6, 1, 6}).surface = Surface::grass;
        box = &add_mesh(MeshKind::box, {0, 0.5f, 0}).transform();
        GameObject& canvas = engine.create_object("Canvas");
        canvas.add_component<ui::Canvas>();
        GameObject& square = engine.create_object("Marker", &canvas);
        marker = &square.add_component<ui::RectTransform>();
        marker->anchor_min = marker->anchor_max = {0, 1};
        marker->size_delta = {80, 80};
        square.add_component<ui::Image>().color = {1, 0.2f, 0.2f, 1};
    }

    void place(int frame) {
        box->set_position({-2.0f + 1.3f * float(frame), 0.5f, 0});
        marker->anchored_position = {60.0f + 90.0f * float(frame), -60};
    }

    // What the frame's target holds now, without finishing anything.
    static Picture shown() {
        Picture picture;
        picture.width = width;
        picture.height = height;
        picture.pixels.resize(std::size_t(width) * height);
        GLint target = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(target));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
        return picture;
    }
};

bool same(const Picture& a, const Picture& b) {
    return a.width == b.width && a.height == b.height &&
           std::equal(a.pixels.begin(), a.pixels.end(), b.pixels.begin(), [](Pixel p, Pixel q) {
               return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
           });
}

TEST_F(OverlappedFrames, EachFrameIsShownWhenTheNextIsDrawnAndAPictureReadIsOfTheNewest) {
    std::vector<Picture> whole;  // each frame drawn whole, at once
    for (int frame = 0; frame < 3; ++frame) {
        place(frame);
        whole.push_back(draw());
    }
    ASSERT_FALSE(same(whole[0], whole[1]));
    ASSERT_FALSE(same(whole[1], whole[2]));

    renderer->set_overlap_frames(true);
    place(0);
    renderer->on_render();
    EXPECT_TRUE(same(shown(), whole[0])) << "with no frame before it, the first is finished at once";
    place(1);
    renderer->on_render();
    EXPECT_TRUE(same(shown(), whole[0])) << "the first is shown again while the second is drawn";
    place(2);
    renderer->on_render();
    EXPECT_TRUE(same(shown(), whole[1])) << "one frame behind";
    EXPECT_TRUE(same(renderer->read_pixels(), whole[2])) << "a picture read finishes the newest frame";
    place(0);
    renderer->on_render();
    EXPECT_TRUE(same(shown(), whole[0])) << "after a read, the next frame starts over at once";
}

TEST_F(OverlappedFrames, AFrameDrawnWholeInBetweenIsNotFollowedByAnOlderOne) {
    renderer->set_overlap_frames(true);
    place(0);
    renderer->on_render();
    place(1);
    renderer->on_render();  // the first shown, the second left to finish
    place(2);
    const Picture newest = draw();  // a screenshot's frame, drawn whole
    renderer->on_render();
    EXPECT_TRUE(same(shown(), newest)) << "the frame left to finish is dropped, not shown after a newer one";
}

TEST_F(OverlappedFrames, OnlyTheSmoothedQualityOverlaps) {
    // Without edge smoothing nothing makes the game wait, and every frame is finished at once.
    renderer->set_overlap_frames(true);
    for (Quality quality : {Quality::low, Quality::medium}) {
        set_render_quality(quality);
        place(0);
        const Picture first = draw();
        place(1);
        const Picture second = draw();
        place(0);
        renderer->on_render();
        place(1);
        renderer->on_render();
        EXPECT_TRUE(same(shown(), second)) << quality_name(quality);
        EXPECT_FALSE(same(first, second));
    }
}

}  // namespace
