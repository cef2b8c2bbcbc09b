// The picture quality: measured once and kept, stepped by the settings button, and a stored
// value that is not a quality name measured again rather than trusted.
#include "game/menus/QualitySetting.hpp"
#include "menu_stage.hpp"
#include "platform/render/renderer.hpp"

using namespace platform;
using platform::render::Quality;

namespace {

// Holds the newest quality button and its label. The chosen quality also lives in the renderer's
// global setting, which outlasts each test's engine, so it is put back to high at the end.
struct QualitySettingTest : menu_test::MenuTest {
    ui::Text* label = nullptr;
    QualitySetting* setting = nullptr;

    // May be called again within a test to play a later start: the earlier button stays in the
    // engine, and both pointers move to the new one.
    void make_button() {
        GameObject& o = engine.create_object("QualityButton");
        label = &o.add_component<ui::Text>();
        setting = &o.add_component<QualitySetting>();
        setting->Label = label;
        // Short enough that the 20 frames the tests run go well past the measurement.
        setting->MeasuredFrames = 4;
    }
    // Frames are only measured while they are drawn.
    void open_renderer() {
        render::WindowSettings settings;
        settings.width = 64;
        settings.height = 36;
        settings.offscreen = true;
        settings.vsync = false;
        engine.system<render::Renderer>().open(settings);
    }
    void run(int frames, double seconds_each) {
        // The length of each frame is passed in, so the measured speed does not depend on how fast
        // the test machine draws.
        for (int i = 0; i < frames; ++i) engine.frame(seconds_each);
    }
    void TearDown() override { render::set_render_quality(Quality::high); }
};

TEST_F(QualitySettingTest, FirstStartMeasuresFramesThenKeepsTheChoiceInTheStore) {
    struct Case {
        double frame_seconds;
        Quality expected;
    } cases[] = {{1.0 / 60, Quality::high}, {1.0 / 45, Quality::medium}, {1.0 / 20, Quality::low}};
    open_renderer();
    for (const Case& c : cases) {
        // The previous case has stored its result, which would be applied instead of measuring, so
        // the key is removed to make this a first start again.
        prefs().delete_key("Quality");
        make_button();
        run(20, c.frame_seconds);
        EXPECT_EQ(render::render_quality(), c.expected) << c.frame_seconds;
        EXPECT_EQ(QualitySetting::Stored(prefs()), c.expected);
        EXPECT_EQ(label->text, "Quality: " + std::string(render::quality_name(c.expected)));
        // Stored, it is applied as it is on the next start, however slow the frames then are.
        render::set_render_quality(Quality::high);
        // Ten frames a second is slower than the case that measures as low, so a second
        // measurement would give low. Keeping high or medium proves that the stored value was
        // used.
        make_button();
        run(20, 1.0 / 10);
        EXPECT_EQ(render::render_quality(), c.expected);
    }
}

TEST_F(QualitySettingTest, TheButtonStepsThroughTheQualitiesAndStoresEach) {
    // With a value already stored nothing needs measuring, which is why this test opens no
    // renderer. Starting from low, three steps go to medium, high and back round to low.
    QualitySetting::Store(prefs(), Quality::low);
    make_button();
    run(2, menu_test::frame_time);
    EXPECT_EQ(label->text, "Quality: Low");
    for (Quality q : {Quality::medium, Quality::high, Quality::low}) {
        setting->NextQuality();
        EXPECT_EQ(render::render_quality(), q);
        EXPECT_EQ(prefs().get_string("Quality"), render::quality_name(q));
    }
}

TEST_F(QualitySettingTest, AStoredValueThatIsNoQualityIsMeasuredAgain) {
    prefs().set_string("Quality", "Ultra");
    // Checked before a button exists, since the measurement below replaces the bad value with a
    // real one.
    EXPECT_EQ(QualitySetting::Stored(prefs()), std::nullopt);
    open_renderer();
    make_button();
    run(20, 1.0 / 20);
    EXPECT_EQ(prefs().get_string("Quality"), "Low");
}

TEST_F(QualitySettingTest, ARunThatDrawsNothingMeasuresAndStoresNothing) {
    make_button();
    // The same frames give low once a renderer is open; here they must leave the store empty and
    // the quality at high.
    run(20, 1.0 / 20);
    EXPECT_FALSE(prefs().has_key("Quality"));
    EXPECT_EQ(render::render_quality(), Quality::high);
    EXPECT_EQ(label->text, "Quality: High");
}

}  // namespace
