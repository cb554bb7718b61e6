// SPDX-License-Identifier: GPL-3.0-or-later
#include "sounds/sound_clips.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Synthesizes each clip that Names() lists, checks its length, peak level and edges, then checks
// that an unknown name gives an empty result.
TEST(SoundClips, everyClip_isShortWhereItShouldBe_neverClips_andEndsInSilence) {
    for (const std::string& name : sound_clips::Names()) {
        SCOPED_TRACE(name);
        const auto samples = sound_clips::Synthesize(name);
        ASSERT_FALSE(samples.empty());
        // The sample count covers all channels together, so it is divided by Channels as well as
        // by the rate.
        const double seconds =
            static_cast<double>(samples.size()) / sound_clips::Channels / sound_clips::SampleRate;
        // These three are held only to the two-second limit below.
        const bool longOne = name == "dealingcards" || name == "winfanfare" || name == "game-over";
        if (!longOne) {
            EXPECT_LT(seconds, 0.4);
        }
        EXPECT_LT(seconds, 2.0);
        // The peak is kept as int, where the magnitude of -32768 fits.
        int peak = 0;
        for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000);   // audible
        EXPECT_LT(peak, 32000);  // no clipping
        // The first and last samples are (nearly) silent: no click at either end.
        EXPECT_LT(std::abs(static_cast<int>(samples.front())), 1000);
        EXPECT_LT(std::abs(static_cast<int>(samples.back())), 50);
    }
    EXPECT_TRUE(sound_clips::Synthesize("no-such-clip").empty());
}
