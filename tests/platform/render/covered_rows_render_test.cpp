// The scene beneath an opaque bar of the UI across the whole screen (an ad banner) is left out;
// what shows above it must be the same picture as without the bar.
#include "platform/render/render_quality.hpp"
#include "platform/render/scene_rows.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "render_fixture.hpp"

using namespace platform;
using namespace platform::render;
using render_test::height;
using render_test::width;

namespace {

struct RowsCase {
    const char* name;
    // Inputs: the scene's height in its own rows, the screen's height, and how many screen rows
    // are covered at the bottom and at the top.
    int target_height, screen_height, bottom, top;
    // Expected result in scene rows, not screen rows: the first one drawn and how many follow from
    // there.
    int first, count;
};

class SceneRowsOpen : public ::testing::TestWithParam<RowsCase> {};

TEST_P(SceneRowsOpen, LeavesOutTheCoveredRowsBarAMargin) {
    const RowsCase& c = GetParam();
    const render::detail::SceneRows rows = render::detail::SceneRows::open(c.target_height, c.screen_height, c.bottom, c.top);
    EXPECT_EQ(rows.first, c.first);
    EXPECT_EQ(rows.count, c.count);
}

// The margin is 8 rows at full size: a bar of 90 at the bottom gives first 82 and leaves 720 - 82
// = 638. Bars of 5 are thinner than that, so nothing is left out. At half size, 91 screen rows are
// 45.5 scene rows; drawing starts at 41 and 360 - 41 = 319 remain. A fully covered screen keeps no
// margin at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneRowsOpen,
    ::testing::Values(RowsCase{"nothing_covered", 720, 720, 0, 0, 0, 720},
                      RowsCase{"banner_at_the_bottom", 720, 720, 90, 0, 82, 638},
                      RowsCase{"banner_at_the_top", 720, 720, 0, 90, 0, 638},
                      RowsCase{"a_bar_thinner_than_the_margin", 720, 720, 5, 5, 0, 720},
                      // A scene drawn at half size keeps every row a screen row it shows needs.
                      RowsCase{"half_size_scene", 360, 720, 91, 0, 41, 319},
                      RowsCase{"covered_whole", 720, 720, 720, 720, 0, 0},
                      RowsCase{"more_than_the_screen", 720, 720, 5000, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

using CoveredRows = render_test::RenderFixture;

TEST_F(CoveredRows, TheSceneAboveAnOpaqueBannerIsTheSameAsWithoutItAtEveryQuality) {
    add_camera({0, 4, -8}, {0, 0, 0});
    add_light({50, 30, 0});
    add_mesh(MeshKind::plane, {0, 0, 0}, {4, 1, 4}).surface = Surface::grass;
    add_mesh(MeshKind::box, {0, 0.5f, 0});
    add_mesh(MeshKind::sphere, {1.5f, 1.5f, 1});
    GameObject& canvas = engine.create_object("Canvas");
    canvas.add_component<ui::Canvas>();
    GameObject& banner = engine.create_object("Banner", &canvas);
    auto& rt = banner.add_component<ui::RectTransform>();
    // The anchors span the bottom edge, so a size_delta.x of 0 means the full width of the canvas.
    // With pivot y at 0 the bar grows upwards from that edge.
    rt.anchor_min = {0, 0};
    rt.anchor_max = {1, 0};
    rt.pivot = {0.5f, 0};
    rt.size_delta = {0, 240};  // 60 pixels on this screen
    banner.add_component<ui::Image>().color = {0.1f, 0.1f, 0.2f, 1};
    constexpr int banner_rows = 60;

    for (Quality q : {Quality::low, Quality::medium, Quality::high}) {
        SCOPED_TRACE(std::string(quality_name(q)));
        // Set before both pictures, so they differ only in the banner.
        set_render_quality(q);
        banner.set_active(false);
        // A frame runs after each change to the banner and before the drawing that should show it.
        engine.frame(1.0 / 60);
        const Picture without = draw();
        banner.set_active(true);
        engine.frame(1.0 / 60);
        const Picture with = draw();
        int differing = 0;
        // Picture rows count from the bottom, so starting at banner_rows skips exactly the banner.
        // The margin rows hidden behind it are not compared.
        for (int y = banner_rows; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Pixel a = without.at(x, y), b = with.at(x, y);
                // No tolerance here: leaving rows out must not change the visible ones even by one
                // step.
                if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_TRUE(render_test::near_colour(with.at(width / 2, banner_rows / 2), 0x1a, 0x1a, 0x31, 8));

        // A bar the scene shows through hides nothing: the scene is drawn beneath it.
        banner.get_component<ui::Image>()->color = {0.1f, 0.1f, 0.2f, 0.5f};
        engine.frame(1.0 / 60);
        const Picture through = draw();
        // `through` is already drawn. Without this reset the next quality would draw its `with`
        // picture using a half transparent banner, and the opaque colour check would fail.
        banner.get_component<ui::Image>()->color = {0.1f, 0.1f, 0.2f, 1};
        for (int x : {width / 4, width / 2, 3 * width / 4}) {
            // At alpha 0.5 each channel is the mean of scene and bar: a scene red of 100 with the
            // bar's 0x1a (26) gives 63. Had the rows beneath been left out, the scene's half would
            // be missing.
            const Pixel scene = without.at(x, banner_rows / 2), blended = through.at(x, banner_rows / 2);
            EXPECT_TRUE(render_test::near_colour(blended, (scene.r + 0x1a) / 2, (scene.g + 0x1a) / 2,
                                                 (scene.b + 0x33) / 2, 6))
                << "at x " << x;
        }
    }
}

}  // namespace
