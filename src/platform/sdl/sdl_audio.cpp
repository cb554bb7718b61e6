#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/console.h"
#include "sounds/sound_clips.h"

namespace platform::sdl {

namespace {
constexpr int kChannels = 32;
}

SdlAudioOutput::SdlAudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Console::Warning(std::string("no sound: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(sound_clips::SampleRate, AUDIO_S16SYS, sound_clips::Channels, 1024) != 0) {
        Console::Warning(std::string("no sound: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& clip : clips_)
        if (clip->chunk) Mix_FreeChunk(clip->chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioOutput::LoadClip(const std::string& name) {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i]->name == name) return static_cast<int>(i);
    auto clip = std::make_unique<Clip>();
    clip->name = name;
    clip->samples = sound_clips::Synthesize(name);
    if (clip->samples.empty()) {
        Console::Warning("no sound clip named \"" + name + "\"; its source stays silent");
        return -1;
    }
    if (open_) {
        clip->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip->samples.data()),
                                        static_cast<Uint32>(clip->samples.size() * sizeof(std::int16_t)));
    }
    clips_.push_back(std::move(clip));
    return static_cast<int>(clips_.size()) - 1;
}

void SdlAudioOutput::Play(int channel, int clip, float volume, bool loop) {
    if (!open_ || clip < 0 || clip >= static_cast<int>(clips_.size()) || channel >= kChannels) return;
    Mix_Chunk* chunk = clips_[static_cast<size_t>(clip)]->chunk;
    if (!chunk) return;
    Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void SdlAudioOutput::SetVolume(int channel, float volume) {
    if (open_ && channel < kChannels) Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
}

bool SdlAudioOutput::IsPlaying(int channel) const { return open_ && channel < kChannels && Mix_Playing(channel) != 0; }

void SdlAudioOutput::Stop(int channel) {
    if (open_ && channel < kChannels) Mix_HaltChannel(channel);
}

}  // namespace platform::sdl
