/*
 * Checks that a component sets an audio source's mix gain to its own mix times the global sound
 * volume, while another component keeps writing the source's plain volume. The fixture puts all
 * three components on one inactive object, so a test can set the mix and the setting before
 * activating it. GameData::SoundSen is static state shared between tests, so a test that reads a
 * gain writes it first.
 */
#include "game/core/GameData.hpp"
#include "game/menus/MainMenuUIHandler.hpp"
#include "game/menus/SoundSettingGain.hpp"
#include "menu_stage.hpp"
#include "platform/audio/audio_source.hpp"

using namespace platform;

namespace {

// Stands in for the tank's engine sound: it sets its source's volume itself, every frame.
struct VolumeDriver : Component {
    float level = 0.3f;
    void update() override { get_component<audio::AudioSource>()->set_volume(level); }
};

struct SoundSettingGainTest : menu_test::MenuTest {
    audio::AudioSource* source = nullptr;
    VolumeDriver* driver = nullptr;
    SoundSettingGain* gain = nullptr;

    SoundSettingGainTest() {
        auto& engine_sound = object("Engine", nullptr, false);
        source = &engine_sound.add_component<audio::AudioSource>();
        source->play_on_awake = false;
        driver = &engine_sound.add_component<VolumeDriver>();
        gain = &engine_sound.add_component<SoundSettingGain>();
    }
};

TEST_F(SoundSettingGainTest, MixGainIsTheMixTimesTheSoundVolumeAndTheDrivenVolumeIsLeftAlone) {
    struct Case {
        float mix, sound, expected;
    };
    // A negative mix reads as silence, as the source's own gain does.
    for (Case c : {Case{0.6f, 1.0f, 0.6f}, Case{0.6f, 0.5f, 0.3f}, Case{0.6f, 0.0f, 0.0f}, Case{-1.0f, 0.5f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "mix " << c.mix << ", sound volume " << c.sound);
        gain->Mix = c.mix;
        GameData::SoundSen = c.sound;
        source->game_object().set_active(true);
        frames();
        // For the last case, -1 times 0.5 would be -0.5, but the gain must stop at 0.
        EXPECT_FLOAT_EQ(source->mix_gain(), c.expected);
        EXPECT_FLOAT_EQ(source->volume(), driver->level);
    }
}

TEST_F(SoundSettingGainTest, FollowsTheSettingFromTheFirstFrameAndEachChangeAfter) {
    gain->Mix = 0.8f;
    GameData::SoundSen = 0.25f;
    source->game_object().set_active(true);  // enabled: the gain is set before any update
    EXPECT_FLOAT_EQ(source->mix_gain(), 0.2f);
    frames();
    GameData::SoundSen = 1.0f;
    frames();
    EXPECT_FLOAT_EQ(source->mix_gain(), 0.8f);
    // The handler sits on its own object and is given no source, so the gain can drop only through
    // the shared setting: 0.8 times 0.
    object("Menu", nullptr, false).add_component<MainMenuUIHandler>().SoundOff();
    frames();
    EXPECT_FLOAT_EQ(source->mix_gain(), 0.0f);
}

TEST_F(SoundSettingGainTest, WithoutASourceItDoesNothing) {
    object("Lonely").add_component<SoundSettingGain>();
    frames(3);
    EXPECT_EQ(error_count(""), 0u);
}

}  // namespace
