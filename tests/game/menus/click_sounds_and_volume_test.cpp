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

// A follower leaves its source unread while nothing changed, so each way its source can stop
// holding the setting must bring the setting back on the next frame.
TEST_F(ClickSoundTest, FollowerPutsItsVolumeBackHoweverTheSourceLostIt) {
    auto& music = object("Music");
    music.add_component<audio::AudioSource>();
    auto& follower = music.add_component<MusicOnOff>();
    follower.IsMusic = true;
    GameData::MusicSen = 0.25f;
    GameData::SoundSen = 0.75f;
    frames();
    struct Case {
        const char* name;
        void (*lose)(GameObject&, MusicOnOff&);
        float expected;
    };
    const Case cases[] = {
        {"other code set the volume", [](GameObject& o, MusicOnOff&) { o.get_component<audio::AudioSource>()->set_volume(1); }, 0.25f},
        {"the setting moved", [](GameObject&, MusicOnOff&) { GameData::MusicSen = 0.5f; }, 0.5f},
        {"the follower switched channel", [](GameObject&, MusicOnOff& f) { f.IsMusic = false; }, 0.75f},
        {"the source was replaced",
         [](GameObject& o, MusicOnOff&) {
             o.engine().destroy(*o.get_component<audio::AudioSource>());
             o.engine().run_frames(1, 1.0 / 60);  // gone at the end of that frame
             o.add_component<audio::AudioSource>();
         },
         0.75f},
    };
    for (const Case& c : cases) {
        c.lose(music, follower);
        frames();
        ASSERT_NE(music.get_component<audio::AudioSource>(), nullptr) << c.name;
        EXPECT_FLOAT_EQ(music.get_component<audio::AudioSource>()->volume(), c.expected) << c.name;
    }
}

}  // namespace
