// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "platform/console.h"
#include "sounds/sound_clips.h"

namespace platform::sdl {

namespace {
constexpr int kChannels = 32;
// How long the device stays open after the last sound ended.
constexpr std::uint64_t kSilenceBeforeClosingMs = 2000;
// A looping sound keeps the device open; it is looked at again after this long.
constexpr std::uint64_t kLoopRecheckMs = 1000;

// The mixer library is loaded at the first sound, not linked: it brings a dozen codec and sound
// server libraries that would otherwise be loaded and relocated before the first frame, and
// kept in memory by a player who has the sound off. These are the few calls the game makes.
struct MixerLibrary {
    void* handle = nullptr;
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
};

MixerLibrary mixer;

// Loads the library once; false, with a log line, when it or one of its calls is missing.
bool LoadMixer() {
    static bool tried = false, loaded = false;
    if (tried) return loaded;
    tried = true;
    mixer.handle = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    if (!mixer.handle) {
        Console::Warning(std::string("no sound: ") + SDL_GetError());
        return false;
    }
    bool complete = true;
    auto get = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
            SDL_LoadFunction(mixer.handle, name));
        if (!function) complete = false;
    };
    get(mixer.OpenAudio, "Mix_OpenAudio");
    get(mixer.CloseAudio, "Mix_CloseAudio");
    get(mixer.AllocateChannels, "Mix_AllocateChannels");
    get(mixer.QuickLoad_RAW, "Mix_QuickLoad_RAW");
    get(mixer.FreeChunk, "Mix_FreeChunk");
    get(mixer.PlayChannelTimed, "Mix_PlayChannelTimed");
    get(mixer.Volume, "Mix_Volume");
    get(mixer.Playing, "Mix_Playing");
    get(mixer.HaltChannel, "Mix_HaltChannel");
    if (!complete) {
        Console::Warning("no sound: the mixer library lacks a function the game uses");
        SDL_UnloadObject(mixer.handle);
        mixer = MixerLibrary{};
        return false;
    }
    loaded = true;
    return true;
}
}  // namespace

SdlAudioOutput::SdlAudioOutput() = default;

SdlAudioOutput::~SdlAudioOutput() {
    Close();
}

bool SdlAudioOutput::Open() {
    if (open_) return true;
    if (failed_) return false;
    if (!LoadMixer()) {
        failed_ = true;
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Console::Warning(std::string("no sound: ") + SDL_GetError());
        failed_ = true;
        return false;
    }
    if (mixer.OpenAudio(sound_clips::SampleRate, AUDIO_S16SYS, sound_clips::Channels, 1024) != 0) {
        Console::Warning(std::string("no sound: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        failed_ = true;
        return false;
    }
    mixer.AllocateChannels(kChannels);
    open_ = true;
    return true;
}

void SdlAudioOutput::Close() {
    if (!open_) return;
    mixer.HaltChannel(-1);
    for (auto& clip : clips_) {
        if (clip->chunk) mixer.FreeChunk(clip->chunk);  // the samples stay for the next opening
        clip->chunk = nullptr;
    }
    mixer.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void SdlAudioOutput::CloseIfSilent(std::uint64_t now) {
    if (!open_ || now < closeAt_) return;
    if (mixer.Playing(-1) > 0) {
        closeAt_ = now + kLoopRecheckMs;
        return;
    }
    Close();
}

int SdlAudioOutput::LoadClip(const std::string& name) {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i]->name == name) return static_cast<int>(i);
    const auto& names = sound_clips::Names();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        Console::Warning("no sound clip named \"" + name + "\"; its source stays silent");
        return -1;
    }
    auto clip = std::make_unique<Clip>();
    clip->name = name;
    clips_.push_back(std::move(clip));
    return static_cast<int>(clips_.size()) - 1;
}

void SdlAudioOutput::Play(int channel, int clip, float volume, bool loop) {
    if (clip < 0 || clip >= static_cast<int>(clips_.size()) || channel < 0 || channel >= kChannels)
        return;
    if (volume <= 0) {
        // Nothing to hear: the device is not opened for it, and the channel falls silent.
        if (open_) mixer.HaltChannel(channel);
        return;
    }
    Clip& c = *clips_[static_cast<size_t>(clip)];
    if (c.samples.empty()) c.samples = sound_clips::Synthesize(c.name);
    if (c.samples.empty() || !Open()) return;
    if (!c.chunk)
        c.chunk = mixer.QuickLoad_RAW(reinterpret_cast<Uint8*>(c.samples.data()),
                                      static_cast<Uint32>(c.samples.size() * sizeof(std::int16_t)));
    if (!c.chunk) return;
    mixer.Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    mixer.PlayChannelTimed(channel, c.chunk, loop ? -1 : 0, -1);
    const std::uint64_t lengthMs =
        c.samples.size() * 1000 /
        (static_cast<std::uint64_t>(sound_clips::SampleRate) * sound_clips::Channels);
    closeAt_ = std::max(
        closeAt_, SDL_GetTicks64() + (loop ? kLoopRecheckMs : lengthMs + kSilenceBeforeClosingMs));
}

void SdlAudioOutput::SetVolume(int channel, float volume) {
    if (open_ && channel >= 0 && channel < kChannels)
        mixer.Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

bool SdlAudioOutput::IsPlaying(int channel) const {
    return open_ && channel >= 0 && channel < kChannels && mixer.Playing(channel) != 0;
}

void SdlAudioOutput::Stop(int channel) {
    if (open_ && channel >= 0 && channel < kChannels) mixer.HaltChannel(channel);
}

}  // namespace platform::sdl
