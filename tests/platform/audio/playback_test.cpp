// What sources sound like, measured on the mixed output.
#include <gtest/gtest.h>

#include "capture.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"

using namespace platform;
using namespace platform::audio;
using namespace test;

namespace {

// Plays generated tones through sources and checks the mixed samples, by frequency, by level or by
// comparing left with right. Most tests build a source here, measure a reference level, change one
// setting and compare the ratio, so they do not depend on the mixer's absolute gain. capture() and
// level() run one engine frame before they mix, which carries moved transforms to the mixer; a
// direct render() skips that frame. Sound advances only when a test mixes, so clip lengths and
// captured times can be set against each other exactly. The last tests shrink the voice pool to
// three to see which sound gives way.
struct Playback : CaptureTest {
    // Loops by default so that a clip does not run out during several measurements in a row. Pass
    // a null clip for a source that is only to play one-shots. The engine's object holds the
    // source, so the reference is good only while that object lives.
    AudioSource& source_with(std::shared_ptr<const AudioClip> clip, bool loop = true) {
        GameObject& o = engine->create_object("speaker");
        auto& s = o.add_component<AudioSource>();
        s.set_clip(std::move(clip));
        s.set_loop(loop);
        return s;
    }
};

TEST_F(Playback, PitchScalesTheMeasuredFrequency) {
    // The clip is at half the output rate, so resampling is part of what is measured.
    struct Case {
        float pitch;
        double expected_hz;
    };
    // The expected values are 441 Hz times the pitch: 882 at pitch 2 and 220.5 at 0.5.
    for (Case c : {Case{1, 441}, Case{2, 882}, Case{0.5f, 220.5}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource& s = source_with(sine_clip(441, 1.0));
        s.set_pitch(c.pitch);
        s.play();
        EXPECT_NEAR(frequency(channel(capture(0.5), 0, fade_frames)), c.expected_hz, 1.0);
        // Each round adds another source to the same engine. Without the stop, the earlier tones
        // would be mixed into the next measurement.
        s.stop();
    }
}

TEST_F(Playback, PitchChangedWhilePlayingIsHeardAtOnce) {
    AudioSource& s = source_with(sine_clip(441, 1.0));
    s.play();
    capture(0.1);
    s.set_pitch(2);
    // Renders directly, with no engine frame in between, so the new pitch has to reach the voice
    // from set_pitch itself. A quarter second is 11025 frames, of which 8465 remain after the fade
    // is left out.
    EXPECT_NEAR(frequency(channel(audio->render(capture_rate / 4), 0, fade_frames)), 882, 1.0);
}

TEST_F(Playback, VolumeZeroIsSilentAndVolumeScalesTheLevel) {
    AudioSource& s = source_with(sine_clip(441, 1.0));
    s.play();
    const double full = level();
    // A floor under the reference: if nothing were playing, the ratios below would mean nothing.
    EXPECT_GT(full, 0.05);
    s.set_volume(0.5f);
    EXPECT_NEAR(level() / full, 0.5, 0.02);
    s.set_volume(0);
    EXPECT_LT(level(), 1e-6);
    s.set_volume(-3);  // reads as silent, not as an error
    EXPECT_EQ(s.volume(), 0.0f);
    EXPECT_LT(peak(capture(0.1)), 1e-6);
}

TEST_F(Playback, MixGainScalesTheVolumeWhateverTheVolumeIs) {
    AudioSource& s = source_with(sine_clip(441, 1.0));
    s.play();
    const double full = level();
    // Volume and mix gain are separate factors. Gain 0.5 gives half the level, and with volume 0.5
    // as well it is 0.5 × 0.5 = 0.25 of full.
    s.set_mix_gain(0.5f);
    EXPECT_NEAR(level() / full, 0.5, 0.02);
    s.set_volume(0.5f);  // a component driving the volume keeps the mix's share
    EXPECT_NEAR(level() / full, 0.25, 0.02);
    s.set_mix_gain(-1);
    // Like the volume, a negative gain is stored as 0, so it cannot turn the waveform over.
    EXPECT_EQ(s.mix_gain(), 0.0f);
    EXPECT_LT(level(), 1e-6);

    // The looping clip has to stop first or it would add to the one-shot's level. Volume and gain
    // are then set afresh, since the lines above left them at 0.5 and 0.
    s.stop();
    s.set_volume(1);
    s.set_mix_gain(0.5f);
    s.play_one_shot(sine_clip(441, 1.0));
    EXPECT_NEAR(level() / full, 0.5, 0.02) << "one-shots take the mix gain too";
}

TEST_F(Playback, VolumeZeroBeforePlayIsSilentFromTheFirstSample) {
    AudioSource& s = source_with(sine_clip(441, 1.0));
    s.set_volume(0);
    s.play();
    EXPECT_TRUE(s.is_playing());
    // Uses the peak of the whole capture, not level(), which leaves out the fade. A voice that
    // started loud and eased down to 0 would pass with level() but fails here.
    EXPECT_LT(peak(capture(0.2)), 1e-6);
}

TEST_F(Playback, MuteSilencesAndUnmuteRestores) {
    AudioSource& s = source_with(sine_clip(441, 1.0));
    s.play();
    const double full = level();
    s.set_mute(true);
    EXPECT_LT(level(), 1e-6);
    s.set_mute(false);
    EXPECT_NEAR(level() / full, 1.0, 0.02);
}

// Volume followers set their source's volume every frame to the value it already has; the voice
// must keep whatever the other settings made of it, before and after each change.
TEST_F(Playback, SettingAVolumeItAlreadyHasKeepsTheVoiceAsTheOtherSettingsLeftIt) {
    AudioSource& s = source_with(sine_clip(441, 1.0));
    s.set_volume(0.5f);
    s.play();
    // The reference for the steps is the level at volume 0.5, not at full volume.
    const double half = level();
    ASSERT_GT(half, 0.02);
    struct Step {
        const char* what;
        void (*apply)(AudioSource&);
        double expected;  // level relative to volume 0.5 alone
    };
    // The steps build on one another, so their order matters. After the mix gain is halved the
    // product is 0.5 × 0.5 = 0.25, half the reference; volume 1 then gives 1 × 0.5 = 0.5, which
    // equals the reference, hence 1.0. The last step returns to that same product after the
    // negative volumes.
    const Step steps[] = {
        {"same volume", [](AudioSource& a) { a.set_volume(0.5f); }, 1.0},
        {"muted", [](AudioSource& a) { a.set_mute(true); }, 0.0},
        {"same volume while muted", [](AudioSource& a) { a.set_volume(0.5f); }, 0.0},
        {"unmuted", [](AudioSource& a) { a.set_mute(false); }, 1.0},
        {"same volume after unmute", [](AudioSource& a) { a.set_volume(0.5f); }, 1.0},
        {"mix gain halved, then the same volume", [](AudioSource& a) { a.set_mix_gain(0.5f); a.set_volume(0.5f); }, 0.5},
        {"the same mix gain, then a new volume", [](AudioSource& a) { a.set_mix_gain(0.5f); a.set_volume(1); }, 1.0},
        {"negative volume twice", [](AudioSource& a) { a.set_volume(-1); a.set_volume(-2); }, 0.0},
        {"back to the volume it had", [](AudioSource& a) { a.set_volume(1); }, 1.0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply(s);
        // Silence is held to an absolute limit, because the 0.03 allowed for the ratio would let a
        // faint sound through.
        if (step.expected == 0)
            EXPECT_LT(level(), 1e-6);
        else
            EXPECT_NEAR(level() / half, step.expected, 0.03);
    }

    // A one-shot started after the repeats sounds at the settings in force.
    s.stop();
    // Volume 1 with gain 0.5 is the same product as the reference's volume 0.5 with gain 1, so the
    // expected ratio is 1.0 again.
    s.set_volume(1);
    s.set_mix_gain(0.5f);
    s.play_one_shot(sine_clip(441, 1.0));
    EXPECT_NEAR(level() / half, 1.0, 0.03);
}

TEST_F(Playback, MasterVolumeScalesEverything) {
    AudioSource& s = source_with(sine_clip(441, 1.0));
    s.play();
    const double full = level();
    audio->set_master_volume(0.25f);
    EXPECT_NEAR(level() / full, 0.25, 0.02);
}

TEST_F(Playback, TwoOneShotsOverlapAndSumLouder) {
    AudioSource& s = source_with(nullptr);
    const auto clip = sine_clip(441, 1.0);
    s.play_one_shot(clip);
    const double one = level(0.2);
    s.stop();
    // Nothing is mixed between the two calls, so both voices start on the same sample. With any
    // offset the sines would be out of phase and would not add up to exactly twice the level.
    s.play_one_shot(clip);
    s.play_one_shot(clip);
    EXPECT_EQ(audio->active_voices(), 2);
    EXPECT_TRUE(s.is_playing());
    // Started together, the two voices add in phase: twice the amplitude.
    EXPECT_NEAR(level(0.2) / one, 2.0, 0.05);
}

TEST_F(Playback, OneShotVolumeScaleMultipliesTheSourceVolume) {
    AudioSource& s = source_with(nullptr);
    const auto clip = sine_clip(441, 1.0);
    s.play_one_shot(clip);
    const double one = level(0.2);
    s.stop();
    s.set_volume(0.5f);
    // The scale belongs to this one-shot and multiplies the source's volume: 0.5 × 0.5 = 0.25.
    // When the volume goes back to 1 below, the scale stays and leaves 0.5.
    s.play_one_shot(clip, 0.5f);
    EXPECT_NEAR(level(0.2) / one, 0.25, 0.02);
    // The source's volume keeps steering a one-shot while it plays, as volume followers expect.
    s.set_volume(1);
    EXPECT_NEAR(level(0.2) / one, 0.5, 0.02);
}

TEST_F(Playback, AClipEndsUnlessLooped) {
    AudioSource& once = source_with(sine_clip(441, 0.1), false);
    AudioSource& looped = source_with(sine_clip(330, 0.1), true);
    once.play();
    looped.play();
    // 0.35 s is more than three times the length of either clip, so the unlooped one is over and
    // the looped one has wrapped several times.
    capture(0.35);
    EXPECT_FALSE(once.is_playing());
    EXPECT_TRUE(looped.is_playing());
    // 330 Hz over 0.1 s is exactly 33 cycles, so the loop joins in phase and the zero crossings
    // stay evenly spaced across the seam. A clip that ended in the middle of a cycle would spoil
    // the measured frequency.
    EXPECT_NEAR(frequency(channel(audio->render(capture_rate / 4), 0, fade_frames)), 330, 1.0);
    engine->frame(1.0 / 60);  // finished voices go back to the pool
    EXPECT_EQ(audio->active_voices(), 1);
}

TEST_F(Playback, PauseHoldsThePlaceAndUnpauseGoesOn) {
    AudioSource& s = source_with(sine_clip(441, 1.0));
    s.play();
    capture(0.1);
    s.pause();
    // A paused source reports that it is not playing, just as a stopped one does; is_paused() is
    // what tells them apart.
    EXPECT_FALSE(s.is_playing());
    EXPECT_TRUE(s.is_paused());
    EXPECT_LT(level(0.2), 1e-6);
    s.unpause();
    EXPECT_TRUE(s.is_playing());
    EXPECT_GT(level(0.2), 0.05);
}

TEST_F(Playback, StopAndDisablingSilenceTheClipAndItsOneShots) {
    AudioSource& s = source_with(sine_clip(441, 1.0));
    s.play();
    s.play_one_shot(sine_clip(660, 1.0));
    s.stop();
    EXPECT_FALSE(s.is_playing());
    EXPECT_LT(level(0.2), 1e-6);
    s.play();
    s.play_one_shot(sine_clip(660, 1.0));
    // Deactivating the object must act like stop(), ending both the clip and the one-shot.
    // is_playing() is asked before any frame runs, so the change has to take effect at once.
    s.game_object().set_active(false);
    EXPECT_FALSE(s.is_playing());
    EXPECT_LT(level(0.2), 1e-6);
    EXPECT_EQ(audio->active_voices(), 0);
    // Nor does an inactive source start again when told to.
    s.play();
    s.play_one_shot(sine_clip(660, 1.0));
    EXPECT_EQ(audio->active_voices(), 0);
}

TEST_F(Playback, DestroyingTheObjectEndsItsSounds) {
    AudioSource& s = source_with(sine_clip(441, 1.0));
    s.play();
    // From here on the test asks only the audio system, as the source goes away with its object.
    engine->destroy(s.game_object());
    EXPECT_LT(level(0.2), 1e-6);
    EXPECT_EQ(audio->active_voices(), 0);
}

TEST_F(Playback, PlayOnAwakeStartsTheClipWhenTheSourceIsEnabled) {
    GameObject& o = engine->create_object("music");
    // The object is switched off before the source is added, so that the source is first enabled
    // with its clip already set. On an active object it would be enabled before there was a clip
    // to play.
    o.set_active(false);
    auto& s = o.add_component<AudioSource>();
    s.set_clip(sine_clip(441, 1.0));
    o.set_active(true);
    EXPECT_TRUE(s.is_playing());
    s.play_on_awake = false;
    // Switching off and on enables the source a second time; with play_on_awake cleared, that no
    // longer starts the clip.
    o.set_active(false);
    o.set_active(true);
    EXPECT_FALSE(s.is_playing());
}

TEST_F(Playback, ANewClipStopsTheOldOneButNotOneShots) {
    AudioSource& s = source_with(sine_clip(441, 1.0));
    s.play();
    s.play_one_shot(sine_clip(660, 1.0));
    s.set_clip(sine_clip(880, 1.0));
    // Of the two voices, the clip's own ends with the change and the one-shot's goes on. The new
    // clip does not start by itself; play() below brings the count back to 2.
    EXPECT_EQ(audio->active_voices(), 1);
    s.play();
    EXPECT_EQ(audio->active_voices(), 2);
}

// level() runs a frame at time scale 0 and then mixes, so game time stands still while the sound
// goes on.
TEST_F(Playback, TimeScaleZeroDoesNotPauseSound) {
    AudioSource& s = source_with(sine_clip(441, 1.0));
    s.play();
    engine->time().set_time_scale(0);
    EXPECT_GT(level(0.2), 0.05);
    EXPECT_TRUE(s.is_playing());
}

// ---- place in the world --------------------------------------------------------------------------

TEST_F(Playback, A3DSoundToTheRightIsLouderOnTheRight) {
    AudioSource& s = source_with(sine_clip(441, 1.0));
    // There is no AudioListener in this scene, so the position is judged from the default place,
    // where +x is to the right.
    s.transform().set_position({3, 0, 0});
    s.set_spatial_blend(1);
    s.play();
    const auto out = capture(0.25);
    EXPECT_GT(rms(channel(out, 1, fade_frames)), 2 * rms(channel(out, 0, fade_frames)));
    // Unpositioned, the same source is centred.
    s.set_spatial_blend(0);
    const auto flat = capture(0.25);
    EXPECT_NEAR(rms(channel(flat, 1, fade_frames)) / rms(channel(flat, 0, fade_frames)), 1.0, 0.02);
}

TEST_F(Playback, StereoClipsPlayUnpositionedWithTheirOwnChannels) {
    // Left channel a tone, right channel silent.
    std::vector<std::int16_t> samples;
    for (int i = 0; i < 22050; ++i) {
        // Samples are interleaved, left then right. The peak of 8000 is about 0.24 of full scale,
        // well above the 0.05 the left channel has to reach.
        samples.push_back(std::int16_t(8000 * std::sin(2 * M_PI * 441 * i / 22050.0)));
        samples.push_back(0);
    }
    AudioSource& s = source_with(std::make_shared<AudioClip>(std::move(samples), 2, 22050));
    s.transform().set_position({3, 0, 0});
    // Full spatial blend and an offset to the right would push a mono clip towards the right
    // channel. A stereo clip must ignore both, so the tone stays on the left.
    s.set_spatial_blend(1);
    s.play();
    const auto out = capture(0.25);
    EXPECT_GT(rms(channel(out, 0, fade_frames)), 0.05);
    EXPECT_LT(rms(channel(out, 1, fade_frames)), 1e-4);
}

// The expected gain is min_distance divided by the distance, with the distance held between 1 and
// 4. That gives 1/2 = 0.5 at 2 and 1/4 = 0.25 at 4; at 8 the distance counts as 4, and at 0.5 it
// counts as 1.
TEST_F(Playback, DistanceFallsOffInverselyBetweenMinAndMaxDistance) {
    AudioSource& s = source_with(sine_clip(441, 1.0));
    s.set_spatial_blend(1);
    s.set_min_distance(1);
    s.set_max_distance(4);
    s.play();
    // Moves the source along z only, so it stays straight ahead and the measured left channel
    // changes through distance, not through panning. The frame inside level() passes the new
    // position on.
    auto at = [&](float z) {
        s.transform().set_position({0, 0, z});
        return level(0.2);
    };
    const double near = at(1);
    EXPECT_NEAR(at(0.5f) / near, 1.0, 0.02);  // within min_distance: full volume
    EXPECT_NEAR(at(2) / near, 0.5, 0.02);
    EXPECT_NEAR(at(4) / near, 0.25, 0.02);
    EXPECT_NEAR(at(8) / near, 0.25, 0.02);  // beyond max_distance: no further fall-off
}

TEST_F(Playback, HalfSpatialBlendSitsBetweenFlatAndPlaced) {
    AudioSource& s = source_with(sine_clip(441, 1.0));
    s.transform().set_position({0, 0, 8});
    s.play();
    const double flat = level(0.2);
    s.set_spatial_blend(1);
    const double placed = level(0.2);
    s.set_spatial_blend(0.5f);
    const double half = level(0.2);
    // Only the order is checked, since the blend is not promised to be the midpoint between the
    // two levels.
    EXPECT_LT(placed, half);
    EXPECT_LT(half, flat);
}

TEST_F(Playback, TheListenerFollowsItsObject) {
    AudioSource& s = source_with(sine_clip(441, 1.0));
    s.transform().set_position({3, 0, 0});
    s.set_spatial_blend(1);
    s.play();
    GameObject& camera = engine->create_object("Main Camera");
    camera.add_component<AudioListener>();
    // Half a turn about y swaps the sides: the source at x = 3 has to move from the right channel
    // to the left one.
    camera.transform().set_euler_angles({0, 180, 0});  // facing -z: world +x is now on the left
    auto out = capture(0.25);
    EXPECT_GT(rms(channel(out, 0, fade_frames)), 2 * rms(channel(out, 1, fade_frames)));
    // Moved to stand 1 unit behind the source, facing it: now it is straight ahead.
    camera.transform().set_position({3, 0, -1});
    camera.transform().set_euler_angles({0, 0, 0});
    out = capture(0.25);
    EXPECT_NEAR(rms(channel(out, 0, fade_frames)) / rms(channel(out, 1, fade_frames)), 1.0, 0.02);
}

TEST_F(Playback, ClipAtPointSoundsLikeASourcePlacedThere) {
    const auto clip = sine_clip(441, 1.0);
    AudioSource& s = source_with(clip, false);
    s.set_spatial_blend(1);
    s.transform().set_position({0, 0, 2});
    s.play();
    const double placed = level(0.2);
    // Without the stop both sounds would be heard together, and the voice count below would be 2.
    s.stop();
    // Same clip, same place, volume 0.5, so half the level of the fully placed source at volume 1.
    // That match shows the sound is positioned in full and not played flat.
    AudioSource::play_clip_at_point(*engine, clip, {0, 0, 2}, 0.5f);
    EXPECT_EQ(audio->active_voices(), 1);
    EXPECT_NEAR(level(0.2) / placed, 0.5, 0.02);
}

// ---- the voice pool ------------------------------------------------------------------------------

struct SmallPool : Playback {
    // The base fixture's SetUp reads this through a virtual call before it creates the engine, so
    // the override is enough to shrink the pool.
    int voice_limit() const override { return 3; }
};

TEST_F(SmallPool, WhenFullTheOldestOneShotGivesWay) {
    const auto clip = sine_clip(441, 1.0);
    std::vector<AudioSource*> shots;
    // Four one-shots compete for three voices. Each has its own source, so that is_playing() can
    // tell which one lost its voice.
    for (int i = 0; i < 4; ++i) {
        shots.push_back(&source_with(nullptr));
        shots.back()->play_one_shot(clip);
    }
    EXPECT_EQ(audio->active_voices(), 3);
    EXPECT_FALSE(shots[0]->is_playing());
    EXPECT_TRUE(shots[1]->is_playing() && shots[2]->is_playing() && shots[3]->is_playing());
}

TEST_F(SmallPool, ASourcesOwnClipIsNeverTakenOver) {
    AudioSource& music = source_with(sine_clip(220, 1.0));
    music.play();
    AudioSource& clicks = source_with(nullptr);
    // The music holds one voice, which leaves two for five clicks: from the third on, each click
    // has to replace an earlier click and not the music.
    for (int i = 0; i < 5; ++i) clicks.play_one_shot(sine_clip(880, 1.0));
    EXPECT_TRUE(music.is_playing());
    EXPECT_EQ(audio->active_voices(), 3);
}

TEST_F(SmallPool, FinishedVoicesAreReusedWithoutTakingOverPlayingOnes) {
    AudioSource& a = source_with(sine_clip(441, 1.0));
    a.play();
    AudioSource& b = source_with(sine_clip(441, 1.0));
    b.play();
    AudioSource& c = source_with(sine_clip(441, 0.05), false);
    c.play();
    // The engine frame in capture() runs before the mixing, so c reaches its end only after the
    // last chance to collect its voice. The pool still looks full when d starts, and d has to get
    // c's voice instead of pushing out a or b.
    capture(0.1);  // c has ended but its voice is not handed back yet
    AudioSource& d = source_with(sine_clip(441, 1.0));
    d.play();
    EXPECT_TRUE(a.is_playing() && b.is_playing() && d.is_playing());
}

}  // namespace
