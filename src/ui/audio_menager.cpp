// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/audio_menager.h"

#include "game/game.h"
#include "platform/audio.h"
#include "platform/game_object.h"

// Gives the eight effect sources their components, settings and clips, and plays them on request.
// Awake fills the pointers held in the current game's audio state, then configures each source and
// pairs it with a clip by its position in Sources() and kClips. The play and volume calls are
// static and look the pointers up through Game::Current() each time, so they need no instance and
// follow the game object when it is replaced.
platform::AudioSource*& AudioMenager::CardPickSound() {
    return Game::Current().audio.CardPickSound;
}
platform::AudioSource*& AudioMenager::CardPutSound() {
    return Game::Current().audio.CardPutSound;
}
platform::AudioSource*& AudioMenager::CardsDealSound() {
    return Game::Current().audio.CardsDealSound;
}
platform::AudioSource*& AudioMenager::CardsGatherSound() {
    return Game::Current().audio.CardsGatherSound;
}
platform::AudioSource*& AudioMenager::NoHintSound() {
    return Game::Current().audio.NoHintSound;
}
platform::AudioSource*& AudioMenager::ButtonPressedSound() {
    return Game::Current().audio.ButtonPressedSound;
}
platform::AudioSource*& AudioMenager::GameOverSound() {
    return Game::Current().audio.GameOverSound;
}
platform::AudioSource*& AudioMenager::WinGameSound() {
    return Game::Current().audio.WinGameSound;
}

namespace {
// The clips in the order of the sources.
constexpr const char* kClips[8] = {"cardpick", "cardput", "dealingcards", "kingtoaceonplace",
                                   "nohint",   "click",   "game-over",    "winfanfare"};
}  // namespace

// Returns the addresses of the stored pointers, not their values, so that Awake can write the new
// components through them. The order has to match kClips: index 3 is CardsGatherSound here and
// "kingtoaceonplace" there.
std::array<platform::AudioSource**, 8> AudioMenager::Sources() {
    return {&CardPickSound(), &CardPutSound(),       &CardsDealSound(), &CardsGatherSound(),
            &NoHintSound(),   &ButtonPressedSound(), &GameOverSound(),  &WinGameSound()};
}

// The components are added before the two Init calls, because those dereference every source
// without a null check.
void AudioMenager::Awake() {
    for (platform::AudioSource** source : Sources())
        *source = gameObject()->AddComponent<platform::AudioSource>();
    InitSettingsForAllAudioSources();
    InitClipsToAllAudioSources();
}

void AudioMenager::InitSettingsForAllAudioSources() {
    for (platform::AudioSource** source : Sources()) AddAudioSource(*source);
}

void AudioMenager::AddAudioSource(platform::AudioSource* _audio) {
    _audio->loop = false;
    _audio->playOnAwake = false;
}

void AudioMenager::InitClipsToAllAudioSources() {
    const auto sources = Sources();
    for (size_t i = 0; i < sources.size(); ++i) (*sources[i])->SetClip(kClips[i]);
}

// Until the sound object exists nothing sounds.
void AudioMenager::PlaySource(platform::AudioSource* source) {
    if (source) source->Play();
}

void AudioMenager::Pick() {
    PlaySource(CardPickSound());
}
void AudioMenager::Put() {
    PlaySource(CardPutSound());
}
void AudioMenager::Deal() {
    PlaySource(CardsDealSound());
}
void AudioMenager::Gather() {
    PlaySource(CardsGatherSound());
}
void AudioMenager::NoHint() {
    PlaySource(NoHintSound());
}
void AudioMenager::Buttons() {
    PlaySource(ButtonPressedSound());
}
void AudioMenager::GameOver() {
    PlaySource(GameOverSound());
}
void AudioMenager::WinGame() {
    PlaySource(WinGameSound());
}
void AudioMenager::VolumeON() {
    VolumeForAll(1);
}
void AudioMenager::VolumeOFF() {
    VolumeForAll(0);
}

// Sources that are still null are skipped, so a volume set before Awake has no effect, and nothing
// here keeps it for the sources created later.
void AudioMenager::VolumeForAll(float Volume) {
    for (platform::AudioSource** source : Sources())
        if (*source) (*source)->SetVolume(Volume);
}
