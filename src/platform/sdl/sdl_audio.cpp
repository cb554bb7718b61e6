#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/console.h"
#include "sounds/sound_clips.h"

namespace platform::sdl {

namespace {
constexpr int kChannels = 32;
// How long the device stays open after the last sound ended.
constexpr std::uint64_t kSilenceBeforeClosingMs = 2000;
// A looping sound keeps the device open; it is looked at again after this long.
constexpr std::uint64_t kLoopRecheckMs = 1000;
}  // namespace

SdlAudioOutput::SdlAudioOutput() = default;

SdlAudioOutput::~SdlAudioOutput() {
    Close();
}

bool SdlAudioOutput::Open() {
    if (open_) return true;
    if (failed_) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Console::Warning(std::string("no sound: ") + SDL_GetError());
        failed_ = true;
        return false;
    }
    if (Mix_OpenAudio(sound_clips::SampleRate, AUDIO_S16SYS, sound_clips::Channels, 1024) != 0) {
        Console::Warning(std::string("no sound: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        failed_ = true;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    return true;
}

void SdlAudioOutput::Close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& clip : clips_) {
        if (clip->chunk) Mix_FreeChunk(clip->chunk);  // the samples stay for the next opening
        clip->chunk = nullptr;
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void SdlAudioOutput::CloseIfSilent(std::uint64_t now) {
    if (!open_ || now < closeAt_) return;
    if (Mix_Playing(-1) > 0) {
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
        if (open_) Mix_HaltChannel(channel);
        return;
    }
    Clip& c = *clips_[static_cast<size_t>(clip)];
    if (c.samples.empty()) c.samples = sound_clips::Synthesize(c.name);
    if (c.samples.empty() || !Open()) return;
    if (!c.chunk)
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.samples.data()),
                                    static_cast<Uint32>(c.samples.size() * sizeof(std::int16_t)));
    if (!c.chunk) return;
    Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
    Mix_PlayChannel(channel, c.chunk, loop ? -1 : 0);
    const std::uint64_t lengthMs =
        c.samples.size() * 1000 /
        (static_cast<std::uint64_t>(sound_clips::SampleRate) * sound_clips::Channels);
    closeAt_ = std::max(
        closeAt_, SDL_GetTicks64() + (loop ? kLoopRecheckMs : lengthMs + kSilenceBeforeClosingMs));
}

void SdlAudioOutput::SetVolume(int channel, float volume) {
    if (open_ && channel >= 0 && channel < kChannels)
        Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
}

bool SdlAudioOutput::IsPlaying(int channel) const {
    return open_ && channel >= 0 && channel < kChannels && Mix_Playing(channel) != 0;
}

void SdlAudioOutput::Stop(int channel) {
    if (open_ && channel >= 0 && channel < kChannels) Mix_HaltChannel(channel);
}

}  // namespace platform::sdl
