// The clips the game ships under data/audio (written by tools/synth_sounds.cpp).
#include <cmath>

#include <gtest/gtest.h>

#include "platform/audio/audio_clip.hpp"

using namespace platform;
using namespace platform::audio;

namespace {

// Checks the sound files that ship with the game against a table of expected lengths and a flag
// for clips meant to loop. Both tests walk the same table and load each clip through the asset
// cache: one checks format, length and peak level, the other the first and last samples. The flag
// decides which rule the ends must meet. A clip without a row here is not checked.
struct Expected {
    const char* path;
    float min_seconds, max_seconds;
    bool loops;
};

const Expected game_clips[] = {
    {"audio/footstep1.wav", 0.05f, 0.4f, false}, {"audio/footstep2.wav", 0.05f, 0.4f, false},
    {"audio/footstep3.wav", 0.05f, 0.4f, false}, {"audio/land.wav", 0.1f, 0.8f, false},
    {"audio/punch.wav", 0.1f, 0.6f, false},      {"audio/hit.wav", 0.1f, 0.8f, false},
    {"audio/click1.wav", 0.02f, 0.3f, false},    {"audio/click2.wav", 0.02f, 0.3f, false},
    {"audio/click3.wav", 0.02f, 0.3f, false},    {"audio/back.wav", 0.05f, 0.5f, false},
    {"audio/locked.wav", 0.05f, 0.5f, false},    {"audio/play.wav", 0.1f, 0.8f, false},
    {"audio/buy.wav", 0.1f, 0.8f, false},        {"audio/slide.wav", 0.05f, 0.5f, false},
    {"audio/engine_loop.wav", 0.5f, 3.0f, true}, {"audio/music_loop.wav", 2.0f, 10.0f, true},
    {"audio/throw.wav", 0.1f, 0.6f, false},      {"audio/catch.wav", 0.05f, 0.2f, false},
    {"audio/collapse.wav", 0.8f, 3.0f, false},   {"audio/explosion.wav", 0.8f, 3.0f, false},
    {"audio/gunshot.wav", 0.1f, 0.6f, false},    {"audio/bullet_hit.wav", 0.1f, 0.5f, false},
    {"audio/pickup.wav", 0.1f, 0.6f, false},     {"audio/menu_theme.wav", 10.0f, 40.0f, true},
    {"audio/destroy_theme.wav", 10.0f, 40.0f, true}, {"audio/carry_theme.wav", 10.0f, 40.0f, true},
};

TEST(GameClips, EveryClipLoadsSmallAndAudibleWithoutClipping) {
    for (const Expected& e : game_clips) {
        SCOPED_TRACE(e.path);
        std::shared_ptr<const AudioClip> clip;
        // A clip that fails to load ends the whole test, since the checks below need it; the
        // EXPECT lines let the loop go on to the next clip.
        ASSERT_NO_THROW(clip = Assets::load<AudioClip>(e.path));
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->sample_rate(), 22050);
        EXPECT_GE(clip->length(), e.min_seconds);
        EXPECT_LE(clip->length(), e.max_seconds);
        int top = 0;
        for (std::int16_t s : clip->samples()) top = std::max(top, std::abs(int(s)));
        // The peak must lie between 8192 and 32766, so a clip that is nearly silent fails as
        // surely as one that reaches full scale.
        EXPECT_GT(top, 32767 / 4);
        EXPECT_LT(top, 32767);  // headroom: nothing sits at full scale
    }
}

TEST(GameClips, OneShotsStartAndEndQuietlyAndLoopsJoinWithoutAClick) {
    for (const Expected& e : game_clips) {
        SCOPED_TRACE(e.path);
        const auto& s = Assets::load<AudioClip>(e.path)->samples();
        ASSERT_GT(s.size(), 2u);
        if (e.loops) {
            int largest_step = 0;
            for (std::size_t i = 1; i < s.size(); ++i) largest_step = std::max(largest_step, std::abs(s[i] - s[i - 1]));
            // The seam from the last sample back to the first may be no steeper than the steepest
            // step inside the clip. If neighbours differ by 900 at most, a seam of 850 passes and
            // one of 1000 fails.
            EXPECT_LE(std::abs(s.front() - s.back()), largest_step);
        } else {
            // 400 is about 1.2 % of full scale, small enough for the jump from or to silence to
            // stay faint.
            EXPECT_LT(std::abs(int(s.front())), 400);
            EXPECT_LT(std::abs(int(s.back())), 400);
        }
    }
}

}  // namespace
