// SPDX-License-Identifier: GPL-3.0-or-later
// platform/sdl/sdl_audio: sound through SDL2_mixer (loaded at the first sound), one mixer
// channel per sound source, the clips synthesised by the game's own code when they are first
// played. The audio device is opened by the first sound that can be heard and closed again
// after about two seconds of silence, so that no mixing thread runs while nothing sounds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

struct Mix_Chunk;

namespace platform::sdl {

class SdlAudioOutput : public AudioOutput {
  public:
    // Opens nothing yet: the device waits for the first audible sound.
    SdlAudioOutput();
    ~SdlAudioOutput() override;
    // The device is open (a sound played less than about two seconds ago).
    bool open() const { return open_; }

    int LoadClip(const std::string& name) override;
    void Play(int channel, int clip, float volume, bool loop) override;
    void SetVolume(int channel, float volume) override;
    bool IsPlaying(int channel) const override;
    void Stop(int channel) override;

    // Milliseconds (SDL ticks) at which the open device may be closed; 0 while it is closed.
    std::uint64_t closeAt() const { return open_ ? closeAt_ : 0; }
    // Closes the device when it is silent and closeAt has passed (now in SDL ticks).
    void CloseIfSilent(std::uint64_t now);

  private:
    struct Clip {
        std::string name;
        std::vector<std::int16_t>
            samples;  // synthesised at the first play; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    bool Open();
    void Close();

    bool open_ = false;
    bool failed_ = false;  // the device could not be opened: silent from then on
    std::uint64_t closeAt_ = 0;
    std::vector<std::unique_ptr<Clip>> clips_;
};

}  // namespace platform::sdl
