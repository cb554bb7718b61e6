// SPDX-License-Identifier: GPL-3.0-or-later
// ui: menus and settings. AudioMenager plays the eight sound effects, each on a source of its
// own so that different effects mix while one effect never overlaps itself.
#pragma once

#include <array>

#include "platform/component.h"

namespace platform {
class AudioSource;
}

class AudioMenager : public platform::Component {
  public:
    static platform::AudioSource*& CardPickSound();
    static platform::AudioSource*& CardPutSound();
    static platform::AudioSource*& CardsDealSound();
    static platform::AudioSource*& CardsGatherSound();
    static platform::AudioSource*& NoHintSound();
    static platform::AudioSource*& ButtonPressedSound();
    static platform::AudioSource*& GameOverSound();
    static platform::AudioSource*& WinGameSound();

    // Creates the eight sources, configures them and gives them their clips.
    void Awake() override;
    void InitSettingsForAllAudioSources();
    void AddAudioSource(platform::AudioSource* _audio);
    void InitClipsToAllAudioSources();

    static void Pick();
    static void Put();
    static void Deal();
    static void Gather();
    static void NoHint();
    static void Buttons();
    static void GameOver();
    static void WinGame();
    static void VolumeON();
    static void VolumeOFF();
    static void VolumeForAll(float Volume);

  private:
    static std::array<platform::AudioSource**, 8> Sources();
    static void PlaySource(platform::AudioSource* source);
};
