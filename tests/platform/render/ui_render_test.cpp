// The UI drawn over the scene: the boot loading bar, image fills and text labels.
#include <string>

#include "platform/runtime/assets.hpp"
#include "platform/runtime/scene_manager.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "render_fixture.hpp"

using namespace platform;
using namespace platform::render;
using render_test::height;
using render_test::near_colour;
using render_test::width;

namespace {

using BootScreen = render_test::RenderFixture;

TEST_F(BootScreen, LoadingBarFillSpansTheFractionTheLoadingHasReached) {
    engine.scenes().load_build_list(Assets::root() / "scenes");
    ASSERT_TRUE(engine.scenes().load_now("Boot"));
    // The bar fills at 0.3 per second: two seconds in, it is a little over half full.
    engine.run_frames(120, 1.0 / 60);
    GameObject* bar = engine.find("Canvas/Loading_panel/Bar");
    ASSERT_NE(bar, nullptr);
    const float fill = bar->get_component<ui::Image>()->fill_amount();
    EXPECT_GT(fill, 0.55f);
    EXPECT_LT(fill, 0.62f);

    const Picture picture = draw();
    const ui::Rect rect = bar->get_component<ui::RectTransform>()->world_rect();
    // 1180 canvas units wide on a 480-pixel-wide screen (scale 0.25).
    EXPECT_NEAR(rect.width(), 1180 * 0.25f, 0.01f);
    const int y = int(rect.center().y);
    int orange = 0;
    for (int x = int(rect.min.x); x < int(rect.max.x); ++x)
        if (near_colour(picture.at(x, y), 0xf5, 0xa6, 0x23)) ++orange;
    EXPECT_NEAR(float(orange), fill * rect.width(), 1.5f);
    // The unfilled part shows the frame's colour, the screen around it the background.
    EXPECT_TRUE(near_colour(picture.at(int(rect.max.x) - 2, y), 0x3a, 0x40, 0x52));
    EXPECT_TRUE(near_colour(picture.at(5, height - 5), 0x1b, 0x1f, 0x2a));
}

// A 200 × 200 canvas-unit image in the middle of a screen at half the reference size.
struct UiFixture : render_test::RenderFixture {
    GameObject* canvas = nullptr;
    void SetUp() override {
        RenderFixture::SetUp();
        canvas = &engine.create_object("Canvas");
        canvas->add_component<ui::Canvas>();
    }
    GameObject& element(const char* name, Vec2 size) {
        GameObject& o = engine.create_object(name, canvas);
        auto& rt = o.add_component<ui::RectTransform>();
        rt.size_delta = size;
        return o;
    }
};

struct FillCase {
    const char* name;
    ui::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Vec2 filled;  // a point (fractions of the image) that must be drawn, unless nothing is
    Vec2 empty;   // and one that must not
};

class ImageFill : public UiFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, DrawsOnlyTheFilledPart) {
    const FillCase& c = GetParam();
    GameObject& o = element("Image", {400, 400});
    auto& image = o.add_component<ui::Image>();
    image.color = {0, 1, 0, 1};
    image.fill_method = c.method;
    image.fill_origin = c.origin;
    image.fill_clockwise = c.clockwise;
    image.set_fill_amount(c.amount);
    const Picture picture = draw();
    const ui::Rect r = o.get_component<ui::RectTransform>()->world_rect();
    auto at = [&](Vec2 f) { return picture.at(int(r.min.x + f.x * r.width()), int(r.min.y + f.y * r.height())); };
    if (c.amount > 0) EXPECT_TRUE(near_colour(at(c.filled), 0, 255, 0)) << c.name;
    EXPECT_TRUE(near_colour(at(c.empty), 0, 0, 0)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFill,
    ::testing::Values(FillCase{"none", ui::FillMethod::none, 0, true, 0.1f, {0.95f, 0.95f}, {1.2f, 0.5f}},
                      FillCase{"horizontal from left", ui::FillMethod::horizontal, 0, true, 0.3f, {0.25f, 0.5f}, {0.35f, 0.5f}},
                      FillCase{"horizontal from right", ui::FillMethod::horizontal, 1, true, 0.3f, {0.75f, 0.5f}, {0.65f, 0.5f}},
                      FillCase{"vertical from bottom", ui::FillMethod::vertical, 0, true, 0.6f, {0.5f, 0.55f}, {0.5f, 0.65f}},
                      FillCase{"vertical from top", ui::FillMethod::vertical, 1, true, 0.25f, {0.5f, 0.8f}, {0.5f, 0.7f}},
                      FillCase{"radial quarter clockwise from top", ui::FillMethod::radial, 2, true, 0.25f, {0.9f, 0.9f}, {0.1f, 0.9f}},
                      FillCase{"radial quarter anticlockwise from top", ui::FillMethod::radial, 2, false, 0.25f, {0.1f, 0.9f}, {0.9f, 0.9f}},
                      FillCase{"radial past half clockwise from bottom", ui::FillMethod::radial, 0, true, 0.6f, {0.1f, 0.8f}, {0.9f, 0.2f}},
                      FillCase{"empty", ui::FillMethod::radial, 0, true, 0.0f, {2, 2}, {0.5f, 0.5f}}),
    [](const ::testing::TestParamInfo<FillCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(UiFixture, TextIsDrawnInsideItsRectangleWhereItsAlignmentPutsIt) {
    for (auto alignment : {ui::TextAlignment::middle_left, ui::TextAlignment::middle_center, ui::TextAlignment::middle_right}) {
        SCOPED_TRACE(int(alignment));
        GameObject& o = element("Label", {800, 200});
        auto& text = o.add_component<ui::Text>();
        text.text = "Level 1";
        text.font_size = 60;
        text.color = {1, 1, 1, 1};
        text.alignment = alignment;
        const Picture picture = draw();
        const ui::Rect r = o.get_component<ui::RectTransform>()->world_rect();
        int count = 0, inside = 0;
        float sum_x = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (picture.at(x, y).brightness() > 0.5f) {
                    ++count;
                    sum_x += float(x);
                    if (r.contains({float(x), float(y)})) ++inside;
                }
        ASSERT_GT(count, 50);
        EXPECT_EQ(inside, count);
        const float centre_x = sum_x / float(count);
        const float third = r.width() / 3;
        if (alignment == ui::TextAlignment::middle_left) EXPECT_LT(centre_x, r.min.x + third);
        if (alignment == ui::TextAlignment::middle_center) EXPECT_NEAR(centre_x, r.center().x, third / 4);
        if (alignment == ui::TextAlignment::middle_right) EXPECT_GT(centre_x, r.max.x - third);
        engine.destroy_immediate(o);
    }
}

TEST_F(UiFixture, LaterCanvasesAndLaterSiblingsDrawOnTop) {
    GameObject& back = element("Back", {400, 400});
    back.add_component<ui::Image>().color = {1, 0, 0, 1};
    GameObject& front = element("Front", {400, 400});
    front.add_component<ui::Image>().color = {0, 0, 1, 1};
    EXPECT_TRUE(near_colour(draw().at(width / 2, height / 2), 0, 0, 255));
    // Canvases draw by sort order, whatever their place in the hierarchy.
    GameObject& overlay = engine.create_object("Overlay");
    auto& overlay_canvas = overlay.add_component<ui::Canvas>();
    overlay_canvas.sort_order = -1;
    GameObject& top = engine.create_object("Top", &overlay);
    top.add_component<ui::RectTransform>().size_delta = {100, 100};
    top.add_component<ui::Image>().color = {1, 1, 0, 1};
    EXPECT_TRUE(near_colour(draw().at(width / 2, height / 2), 0, 0, 255));
    overlay_canvas.sort_order = 1;
    EXPECT_TRUE(near_colour(draw().at(width / 2, height / 2), 255, 255, 0));
    // Inactive or disabled graphics are not drawn.
    top.get_component<ui::Image>()->set_enabled(false);
    front.set_active(false);
    EXPECT_TRUE(near_colour(draw().at(width / 2, height / 2), 255, 0, 0));
}

// Plain, rounded, icon and plain again: graphics that cover in different ways still lie over one
// another in the order they come, wherever one kind of covering gives way to another.
TEST_F(UiFixture, GraphicsOfDifferentShapesStackInHierarchyOrder) {
    element("Plain", {400, 400}).add_component<ui::Image>().color = {1, 0, 0, 1};
    auto& rounded = element("Rounded", {300, 300}).add_component<ui::Image>();
    rounded.color = {0, 1, 0, 1};
    rounded.corner_radius = 20;
    auto& coin = element("Coin", {200, 200}).add_component<ui::Image>();
    coin.color = {0, 0, 1, 1};
    coin.icon = ui::Icon::coin;
    element("Top", {40, 40}).add_component<ui::Image>().color = {1, 1, 0, 1};
    const Picture picture = draw();
    const float cx = width / 2.0f, cy = height / 2.0f;
    const float half_coin = coin.game_object().get_component<ui::RectTransform>()->world_rect().width() / 2;
    // Along a line from the centre: the top square, the coin's disc outside its ring, the
    // rounded square beyond the coin, the plain one beyond that.
    EXPECT_TRUE(near_colour(picture.at(int(cx), int(cy)), 255, 255, 0));
    EXPECT_TRUE(near_colour(picture.at(int(cx + half_coin * 0.82f), int(cy)), 0, 0, 255));
    EXPECT_TRUE(near_colour(picture.at(int(cx + half_coin * 1.25f), int(cy)), 0, 255, 0));
    EXPECT_TRUE(near_colour(picture.at(int(cx + half_coin * 1.75f), int(cy)), 255, 0, 0));
}

TEST_F(UiFixture, ANestedCanvasDrawsWithTheCanvasItIsPlacedIn) {
    GameObject& back = element("Back", {400, 400});
    back.add_component<ui::Image>().color = {1, 0, 0, 1};
    // An overlay over the main canvas, holding a nested canvas whose own sort order is lower:
    // only the outermost canvas's order counts, so the nested graphic is still on top.
    GameObject& overlay = engine.create_object("Overlay");
    overlay.add_component<ui::Canvas>().sort_order = 1;
    GameObject& nested = engine.create_object("Nested", &overlay);
    nested.add_component<ui::RectTransform>().size_delta = {400, 400};
    nested.add_component<ui::Canvas>().sort_order = -5;
    GameObject& inner = engine.create_object("Inner", &nested);
    inner.add_component<ui::RectTransform>().size_delta = {100, 100};
    inner.add_component<ui::Image>().color = {0, 1, 0, 1};
    EXPECT_TRUE(near_colour(draw().at(width / 2, height / 2), 0, 255, 0));
    // Below an inactive object nothing draws, however deep.
    nested.set_active(false);
    EXPECT_TRUE(near_colour(draw().at(width / 2, height / 2), 255, 0, 0));
}

}  // namespace
