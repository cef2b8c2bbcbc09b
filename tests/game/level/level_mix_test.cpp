// A level's mix as the player hears it from the camera, rendered through the capture output: the
// level's music on its own, then the shipped effect templates going off around the character.
#include <cmath>

#include <gtest/gtest.h>

#include "game/core/GameData.hpp"
#include "game/level/LevelTheme.hpp"
#include "game/menus/MusicOnOff.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/capture.hpp"
#include "platform/runtime/assets.hpp"
#include "platform/runtime/scene_builder.hpp"
#include "platform/runtime/scene_desc.hpp"

using namespace platform;

namespace {

double dbfs(double level) { return 20 * std::log10(std::max(level, 1e-9)); }

// The camera listening at the origin and the level's music object, set up as the level scene has
// them, at full music and sound settings.
struct LevelMix : test::CaptureTest {
    float saved_music = GameData::MusicSen, saved_sound = GameData::SoundSen;
    int saved_level = GameData::LevelNo;
    audio::AudioSource* music = nullptr;

    void SetUp() override {
        test::CaptureTest::SetUp();
        GameData::MusicSen = 1;
        GameData::SoundSen = 1;
        engine->create_object("Camera").add_component<audio::AudioListener>();
    }
    void TearDown() override {
        GameData::MusicSen = saved_music;
        GameData::SoundSen = saved_sound;
        GameData::LevelNo = saved_level;
        test::CaptureTest::TearDown();
    }
    void start_level_music(int level) {
        GameData::LevelNo = level;
        GameObject& o = engine->create_object("LevelMusic");
        music = &o.add_component<audio::AudioSource>();
        music->play_on_awake = false;
        o.add_component<MusicOnOff>().IsMusic = true;
        auto& theme = o.add_component<LevelTheme>();
        theme.Themes = {nullptr, Assets::load<audio::AudioClip>("audio/destroy_theme.wav"),
                        Assets::load<audio::AudioClip>("audio/carry_theme.wav")};
        engine->frame(1.0 / 60.0);
    }
    void spawn_at(const char* file, Vec3 where) {
        spawn(*engine, *Assets::load<Template>(file), where, Quat::identity());
    }
};

TEST_F(LevelMix, MusicPlaysUnderALevelWithoutAction) {
    start_level_music(2);
    ASSERT_TRUE(music->is_playing());
    EXPECT_EQ(music->clip(), Assets::load<audio::AudioClip>("audio/carry_theme.wav")) << "level 2's theme";
    const auto left = test::channel(capture(3.0), 0, test::fade_frames);
    EXPECT_GT(dbfs(test::rms(left)), -26.0) << "the music is heard";
    EXPECT_LT(dbfs(test::rms(left)), -16.0) << "and stays under the effects";
}

TEST_F(LevelMix, ALevelWithoutATuneForItPlaysSilently) {
    start_level_music(7);
    EXPECT_FALSE(music->is_playing());
    EXPECT_LT(test::peak(test::channel(capture(0.5), 0)), 1e-4);
}

// Effects heard from the camera's usual distance to the character: each peaks well above the
// music's loudness, and all of them at once (the worst case of a busy moment) still do not clip.
TEST_F(LevelMix, EffectsPeakAboveTheMusicWithoutClipping) {
    start_level_music(1);
    const double music_level = test::rms(test::channel(capture(1.0), 0, test::fade_frames));

    const char* effects[] = {"templates/Explosion.json", "templates/Collapse.json", "templates/BulletHit.json"};
    for (const char* file : effects) {
        SCOPED_TRACE(file);
        music->set_mute(true);
        spawn_at(file, {0, 0, 10});
        const double effect_peak = test::peak(test::channel(capture(1.0), 0));
        EXPECT_GT(dbfs(effect_peak), -14.0);
        EXPECT_LT(dbfs(effect_peak), -4.0);
        EXPECT_GT(dbfs(effect_peak) - dbfs(music_level), 8.0) << "effects ride above the music";
        music->set_mute(false);
        capture(2.5);  // let it end and its object remove itself
    }

    for (const char* file : effects) spawn_at(file, {2, 0, 9});
    spawn_at("templates/Explosion.json", {-2, 0, 8});
    const auto busy = capture(1.0);
    EXPECT_LT(test::peak(test::channel(busy, 0)), 0.99);
    EXPECT_LT(test::peak(test::channel(busy, 1)), 0.99);
}

// With sound off an effect is silent from its very first sample, not after a frame at full level.
TEST_F(LevelMix, SoundOffSilencesAnEffectFromItsFirstFrame) {
    GameData::SoundSen = 0;
    spawn_at("templates/Explosion.json", {0, 0, 5});
    EXPECT_LT(test::peak(test::channel(capture(0.5), 0)), 1e-4);
}

}  // namespace
