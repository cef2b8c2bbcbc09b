#include <memory>

#include "game/menus/MainMenuUIHandler.hpp"
#include "game/menus/MusicOnOff.hpp"
#include "game/menus/PlayFx.hpp"
#include "menu_stage.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"

using namespace platform;

namespace {

std::shared_ptr<const audio::AudioClip> short_clip(const char* name) {
    return std::make_shared<audio::AudioClip>(std::vector<std::int16_t>(4410, 1000), 1, 44100, name);
}

struct ClickSoundTest : menu_test::MenuTest {
    audio::AudioSource* source = nullptr;
    PlayFx* fx = nullptr;

    // The click-sound component on its own camera object (the fixture's camera is untagged for
    // it), with a source that plays nothing of its own.
    ClickSoundTest() {
        engine.find_with_tag("MainCamera")->set_tag("Untagged");
        auto& camera = object("Menu Camera", nullptr, false);
        camera.set_tag("MainCamera");
        source = &camera.add_component<audio::AudioSource>();
        source->play_on_awake = false;
        fx = &camera.add_component<PlayFx>();
        camera.set_active(true);
    }
};

TEST_F(ClickSoundTest, SoundMessagesPlayTheirClipOnceOnTheCameraSource) {
    fx->back_sound = short_clip("back");
    // The menu's own start is not wanted here: its object stays inactive.
    auto& menu = object("Menu", nullptr, false).add_component<MainMenuUIHandler>();
    menu.LockedButtonPressed();  // no locked clip: a warning, nothing plays
    EXPECT_FALSE(source->is_playing());
    EXPECT_EQ(log_count("PlayFx on 'Menu Camera' has no clip for locked"), 1u);

    engine.send_message(source->game_object(), "backClickSound");
    EXPECT_TRUE(source->is_playing());
    source->stop();

    menu.Clicked(short_clip("carried"));
    EXPECT_TRUE(source->is_playing()) << "the clip the message carries";
    EXPECT_EQ(source->clip(), nullptr) << "played as one-shots, the source's own clip untouched";
}

TEST_F(ClickSoundTest, FollowerTakesItsChannelsVolumeEveryFrame) {
    auto& music = object("Music");
    auto& music_source = music.add_component<audio::AudioSource>();
    music.add_component<MusicOnOff>().IsMusic = true;
    source->game_object().add_component<MusicOnOff>();  // the click source follows the sound volume

    GameData::MusicSen = 0.25f;
    GameData::SoundSen = 0.75f;
    frames();
    EXPECT_FLOAT_EQ(music_source.volume(), 0.25f);
    EXPECT_FLOAT_EQ(source->volume(), 0.75f);
    object("Menu", nullptr, false).add_component<MainMenuUIHandler>().SoundOff();
    frames();
    EXPECT_FLOAT_EQ(music_source.volume(), 0.0f);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
}

}  // namespace
