// SPDX-License-Identifier: GPL-3.0-or-later
// ui/audio_menager_state: the sound sources of the table's effects, added to the audio object when
// it wakes, held by the game object (AudioMenager plays them). Includes no game class.
#pragma once

namespace platform {
class AudioSource;
}

struct AudioMenagerState {
    platform::AudioSource* CardPickSound = nullptr;
    platform::AudioSource* CardPutSound = nullptr;
    platform::AudioSource* CardsDealSound = nullptr;
    platform::AudioSource* CardsGatherSound = nullptr;
    platform::AudioSource* NoHintSound = nullptr;
    platform::AudioSource* ButtonPressedSound = nullptr;
    platform::AudioSource* GameOverSound = nullptr;
    platform::AudioSource* WinGameSound = nullptr;
};
