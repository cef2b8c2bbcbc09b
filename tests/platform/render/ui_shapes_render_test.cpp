// The UI's own shapes in pixels: rounded corners with a soft edge, drop shadows and icons.
#include <string>

#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"
#include "render_fixture.hpp"

using namespace platform;
using namespace platform::render;
using render_test::near_colour;

namespace {

// One green image of 400 × 400 canvas units (100 pixels) in the middle of the screen.
struct ShapeFixture : render_test::RenderFixture {
    // Plain pointers into what the engine has created; SetUp fills both before a test body runs,
    // so the tests use them without a null check.
    GameObject* object = nullptr;
    ui::Image* image = nullptr;
    void SetUp() override {
        RenderFixture::SetUp();
        GameObject& canvas = engine.create_object("Canvas");
        canvas.add_component<ui::Canvas>();
        object = &engine.create_object("Image", &canvas);
        object->add_component<ui::RectTransform>().size_delta = {400, 400};
        image = &object->add_component<ui::Image>();
        image->color = {0, 1, 0, 1};
    }
    // Asked for anew on each call and given in screen pixels with y upwards, so min.y is the
    // bottom edge and the tests can index a picture with it directly.
    ui::Rect rect() const { return object->get_component<ui::RectTransform>()->world_rect(); }
};

using RoundedImage = ShapeFixture;
using ButtonAndText = ShapeFixture;

TEST_F(RoundedImage, CornersAreCutOnACurveThatFadesOverAboutAPixel) {
    // In the bottom left corner's square (the radius across): pixels neither background nor
    // the image's green show an anti-aliased edge; a square image has none.
    auto partial_pixels = [&](const Picture& picture, int across) {
        // Walks the square from the rectangle's bottom left corner upwards and to the right. Only
        // greens from 21 to 234 count, so clear background (0) and full image green (255) are both
        // left out and what remains is the soft edge.
        const ui::Rect r = rect();
        int partial = 0;
        for (int y = int(r.min.y); y < int(r.min.y) + across; ++y)
            for (int x = int(r.min.x); x < int(r.min.x) + across; ++x)
                if (const int g = picture.at(x, y).g; g > 20 && g < 235) ++partial;
        return partial;
    };
    const int across = 25;  // pixels: 100 canvas units at a quarter of the reference size
    // The square image has to be measured before the radius is set, since both drawings use the
    // same object. Its zero shows that the partial pixels counted later come from the rounding.
    EXPECT_EQ(partial_pixels(draw(), across), 0);

    image->corner_radius = 100;
    const Picture rounded = draw();
    // A quarter circle of radius 25 is about 39 pixels long (25 × π / 2), so 15 partly covered
    // pixels is a loose lower bound that does not depend on the exact width of the fade.
    EXPECT_GE(partial_pixels(rounded, across), 15);
    const ui::Rect r = rect();
    // The arc's centre is 25 pixels in from both sides. A pixel 1 in from each is about 34 away
    // from it (24 × √2), which is beyond the radius, while the next check starts where the arc has
    // run into the straight bottom edge.
    EXPECT_TRUE(near_colour(rounded.at(int(r.min.x) + 1, int(r.min.y) + 1), 0, 0, 0)) << "the corner is cut away";
    EXPECT_TRUE(near_colour(rounded.at(int(r.min.x) + across, int(r.min.y) + 1), 0, 255, 0)) << "the edge past it is whole";
    EXPECT_TRUE(near_colour(rounded.at(int(r.center().x), int(r.center().y)), 0, 255, 0));
}

TEST_F(RoundedImage, ARadiusPastHalfTheSideMakesACircleAndAPartFillKeepsTheRoundedEnd) {
    image->corner_radius = 5000;  // kept to half the side: a disc
    const ui::Rect r = rect();
    Picture picture = draw();
    // The disc's radius is 50 pixels. The point 10 in from both sides is about 57 from the centre
    // and so outside, while the bottom middle, 2 pixels up, is 48 away and inside.
    EXPECT_TRUE(near_colour(picture.at(int(r.min.x) + 10, int(r.min.y) + 10), 0, 0, 0));
    EXPECT_TRUE(near_colour(picture.at(int(r.center().x), int(r.min.y) + 2), 0, 255, 0));
    // Half filled from the left: the left end is still round, the cut at the middle is straight.
    image->fill_method = ui::FillMethod::horizontal;
    // The radius set above stays in force, so the second picture combines both settings: a pixel
    // must lie in the disc and also left of the middle to be drawn.
    image->set_fill_amount(0.5f);
    picture = draw();
    // This point is in the filled half, but 47 across and 40 down from the centre puts it about 62
    // away, outside the disc. The two checks after it sit 2 pixels either side of the cut, both
    // within the disc, so only the fill tells them apart.
    EXPECT_TRUE(near_colour(picture.at(int(r.min.x) + 3, int(r.min.y) + 10), 0, 0, 0));
    EXPECT_TRUE(near_colour(picture.at(int(r.center().x) - 2, int(r.min.y) + 10), 0, 255, 0));
    EXPECT_TRUE(near_colour(picture.at(int(r.center().x) + 2, int(r.center().y)), 0, 0, 0));
}

TEST_F(RoundedImage, AShadowDarkensBelowTheImageAndFadesAway) {
    // Over a white backdrop on a canvas below, so the shadow shows as darker pixels.
    GameObject& under = engine.create_object("Under");
    // The lower sort order puts this canvas behind the fixture's, although it is created later.
    // Without it the backdrop would cover the image and its shadow.
    under.add_component<ui::Canvas>().sort_order = -1;
    GameObject& backdrop = engine.create_object("Backdrop", &under);
    backdrop.add_component<ui::RectTransform>().size_delta = {1920, 1080};
    backdrop.add_component<ui::Image>().color = {1, 1, 1, 1};
    image->shadow = 40;  // 10 pixels
    const Picture picture = draw();
    const ui::Rect r = rect();
    const int x = int(r.center().x);
    // Samples go down from the middle of the bottom edge: 2 and 8 pixels fall within the shadow's
    // 10, and 30 is well past it, where the white backdrop must be back to nearly full brightness.
    const float just_below = picture.at(x, int(r.min.y) - 2).brightness();
    const float further = picture.at(x, int(r.min.y) - 8).brightness();
    const float far_away = picture.at(x, int(r.min.y) - 30).brightness();
    EXPECT_LT(just_below, further);
    EXPECT_LT(further, far_away);
    EXPECT_GT(far_away, 0.98f);
    EXPECT_GT(just_below, 0.3f) << "soft, not black";
}

TEST_F(ButtonAndText, AHeldButtonShrinksAndDarkensWithWhatIsOnItAndComesBackWhenTheFingerSlidesOff) {
    object->add_component<ui::Button>();
    // A red stripe across the button's middle, standing for what is drawn on it.
    GameObject& stripe = engine.create_object("Stripe", object);
    // As a child of the button it can follow the button's scale. It is 100 × 10 pixels, so it
    // reaches 5 pixels above and below the centre row.
    stripe.add_component<ui::RectTransform>().size_delta = {400, 40};
    stripe.add_component<ui::Image>().color = {1, 0, 0, 1};
    // Kept as a copy from before the press, so every picture is sampled at the same screen points.
    // The row 30 pixels above the centre misses the stripe, and edge_x lies just inside the left
    // side.
    const ui::Rect r = rect();
    const int edge_x = int(r.min.x) + 2, mid_y = int(r.center().y) + 30;
    auto stripe_width = [&](const Picture& picture) {
        int red = 0;
        // Adds one for each pixel of the centre row whose red is over half. The limit is low
        // enough that a moderately darkened stripe still counts, so the result measures width and
        // not shade.
        for (int x = int(r.min.x); x < int(r.max.x); ++x) red += picture.at(x, int(r.center().y)).r > 128;
        return red;
    };
    const Picture up = draw();
    ASSERT_TRUE(near_colour(up.at(edge_x, mid_y), 0, 255, 0));

    // From here the plain name ui means this variable, but a name in front of :: still finds the
    // namespace.
    auto& ui = ui::UiSystem::of(engine);
    ui.pointer_down(0, r.center());
    // A frame is run between the pointer event and the drawing, so that the engine's update can
    // act on the press before the picture is taken.
    engine.run_frames(1, 1.0 / 60);
    const Picture held = draw();
    EXPECT_TRUE(near_colour(held.at(edge_x, mid_y), 0, 0, 0)) << "the edge moves in";
    // Up and right of the centre by 30 pixels, away from the stripe and far enough in to stay
    // covered when the button shrinks. The two bounds ask for a shade below full green that is
    // still clearly green.
    const int green = held.at(int(r.center().x) + 30, mid_y).g;
    EXPECT_LT(green, 235) << "darker";
    EXPECT_GT(green, 150);
    EXPECT_EQ(stripe_width(up), 100);
    EXPECT_LT(stripe_width(held), 97) << "what is on it shrinks with it";

    // Off the button the press would not click it, so it no longer looks pressed.
    ui.pointer_move(0, {r.max.x + 40, r.center().y});
    engine.run_frames(1, 1.0 / 60);
    EXPECT_TRUE(near_colour(draw().at(edge_x, mid_y), 0, 255, 0));
    // Ends the press with the same pointer number that began it.
    ui.pointer_up(0, {r.max.x + 40, r.center().y});
}

TEST_F(ButtonAndText, TextWithAShadowColourDrawsItBelowAndRightOfTheGlyphs) {
    // Makes the fixture's image invisible, so that glyphs and their shadow are the only things to
    // count.
    image->color = {0, 0, 0, 0};
    auto& text = object->add_component<ui::Text>();
    text.text = "Axe";
    text.font_size = 120;
    text.alignment = ui::TextAlignment::middle_center;
    // Draws afresh on each call, sorts pixels into shadow (strong blue, little red) and glyph (red
    // and blue both high), and compares the mean positions of the two groups. The text's colour is
    // never set here, so the count relies on the default being white.
    auto shadow_pixels = [&] {
        const Picture picture = draw();
        int blue = 0;
        float sum_x = 0, sum_y = 0, white_x = 0, white_y = 0;
        int white = 0;
        for (int y = 0; y < render_test::height; ++y)
            for (int x = 0; x < render_test::width; ++x) {
                const Pixel p = picture.at(x, y);
                if (p.b > 128 && p.r < 64) ++blue, sum_x += float(x), sum_y += float(y);
                if (p.r > 200 && p.b > 200) ++white, white_x += float(x), white_y += float(y);
            }
        // Without a shadow there is no mean to take, and the division would be by zero; the first
        // call below goes this way. Since y points up, a shadow below the text has the smaller
        // mean y.
        if (blue > 0) {
            EXPECT_GT(sum_x / float(blue), white_x / float(white)) << "right of the text";
            EXPECT_LT(sum_y / float(blue), white_y / float(white)) << "below it";
        }
        return blue;
    };
    EXPECT_EQ(shadow_pixels(), 0);
    text.shadow_color = {0, 0, 1, 1};
    EXPECT_GT(shadow_pixels(), 20);
}

struct IconCase {
    const char* name;
    ui::Icon icon;
    Vec2 inside;   // a point of the square (fractions, y up) the icon covers
    Vec2 outside;  // and one it leaves open
};

class IconShape : public ShapeFixture, public ::testing::WithParamInterface<IconCase> {};

TEST_P(IconShape, CoversItsShapeWithinItsSquareOnly) {
    const IconCase& c = GetParam();
    image->icon = c.icon;
    const Picture picture = draw();
    const ui::Rect r = rect();
    // Turns fractions of the square into a pixel: on this 100-pixel square {0.4, 0.5} is 40 to the
    // right of and 50 above the bottom left corner.
    auto at = [&](Vec2 f) { return picture.at(int(r.min.x + f.x * r.width()), int(r.min.y + f.y * r.height())); };
    EXPECT_TRUE(near_colour(at(c.inside), 0, 255, 0, 40)) << "inside";
    EXPECT_TRUE(near_colour(at(c.outside), 0, 0, 0, 40)) << "outside";
    int drawn = 0, stray = 0;
    for (int y = 0; y < render_test::height; ++y)
        for (int x = 0; x < render_test::width; ++x)
            if (picture.at(x, y).g > 0) {
                ++drawn;
                // Tests the pixel's centre, so a pixel on the border belongs to the square only if
                // its middle does. As any green above 0 counts as drawn, even a faint edge outside
                // is a stray.
                if (!r.contains({float(x) + 0.5f, float(y) + 0.5f})) ++stray;
            }
    // Of the square's 10000 pixels, an icon must touch more than 833 and fewer than 8000.
    EXPECT_GT(drawn, 100 * 100 / 12);
    EXPECT_LT(drawn, 100 * 100 * 8 / 10) << "an icon is a shape, not its square";
    EXPECT_EQ(stray, 0);
}

// The open points lie in gaps within an icon as well as around it: the coin's is 62% of the way
// from the centre to the side, and the settings icon is open at its very centre. The names are
// single words, so they serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(
    Icons, IconShape,
    ::testing::Values(IconCase{"play", ui::Icon::play, {0.4f, 0.5f}, {0.85f, 0.85f}},
                      IconCase{"pause", ui::Icon::pause, {0.325f, 0.5f}, {0.5f, 0.5f}},
                      IconCase{"back", ui::Icon::back, {0.15f, 0.5f}, {0.8f, 0.85f}},
                      IconCase{"lock", ui::Icon::lock, {0.5f, 0.2f}, {0.5f, 0.35f}},
                      IconCase{"coin", ui::Icon::coin, {0.5f, 0.5f}, {0.81f, 0.5f}},
                      IconCase{"sound", ui::Icon::sound, {0.2f, 0.5f}, {0.79f, 0.5f}},
                      IconCase{"music", ui::Icon::music, {0.29f, 0.225f}, {0.5f, 0.3f}},
                      IconCase{"star", ui::Icon::star, {0.5f, 0.5f}, {0.5f, 0.05f}},
                      IconCase{"settings", ui::Icon::settings, {0.725f, 0.5f}, {0.5f, 0.5f}},
                      IconCase{"heart", ui::Icon::heart, {0.5f, 0.4f}, {0.5f, 0.95f}},
                      IconCase{"target", ui::Icon::target, {0.5f, 0.5f}, {0.65f, 0.65f}}),
    [](const ::testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

}  // namespace
