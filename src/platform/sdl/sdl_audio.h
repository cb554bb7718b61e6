// platform/sdl/sdl_audio: sound through SDL2_mixer, one mixer channel per sound source, the
// clips synthesised by the game's own code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

struct Mix_Chunk;

namespace platform::sdl {

class SdlAudioOutput : public AudioOutput {
public:
    // Opens the audio device; when that fails every call is silent and open() is false.
    SdlAudioOutput();
    ~SdlAudioOutput() override;
    bool open() const { return open_; }

    int LoadClip(const std::string& name) override;
    void Play(int channel, int clip, float volume, bool loop) override;
    void SetVolume(int channel, float volume) override;
    bool IsPlaying(int channel) const override;
    void Stop(int channel) override;

private:
    struct Clip {
        std::string name;
        std::vector<std::int16_t> samples;  // kept alive for the chunk that points into it
        Mix_Chunk* chunk = nullptr;
    };
    bool open_ = false;
    std::vector<std::unique_ptr<Clip>> clips_;
};

}  // namespace platform::sdl
