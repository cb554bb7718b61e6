// SPDX-License-Identifier: GPL-3.0-or-later
// sounds/sound_clips: the game's eight sound effects, synthesised by our own code: 44.1 kHz,
// 16-bit, stereo, with soft attacks and releases so that no clip clicks at its ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound_clips {

constexpr int SampleRate = 44100;
constexpr int Channels = 2;

// Interleaved stereo samples of the clip, or empty when there is no clip of that name.
std::vector<std::int16_t> Synthesize(const std::string& name);
// The names of the clips, in the order of the sound sources.
const std::vector<std::string>& Names();

}  // namespace sound_clips
