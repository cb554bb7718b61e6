// SPDX-License-Identifier: GPL-3.0-or-later
// platform/sdl/sdl_audio: sound through SDL's own audio device, one voice per sound source,
// mixed by our code; the clips are synthesised by the game's own code when they are first
// played, so no codec or mixer library is loaded. The audio device is opened by the first
// sound that can be heard and closed again after about two seconds of silence, so that no
// mixing thread runs while nothing sounds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace platform::sdl {

// The voices and how they are mixed: a block of output is silence with every playing voice
// added in voice order, each scaled by its volume (0 to 128) and clipped to 16 bits at every
// addition; a voice that ends mid-block leaves the rest of the block to the others, a looping
// one starts again at once. Not locked: the output below calls it under the device's lock.
class VoiceMixer {
  public:
    static constexpr int kVoices = 32;
    static constexpr int kMaxVolume = 128;

    // Starts the samples (interleaved stereo, 16-bit, they must outlive the playing) on the
    // voice from the beginning, cutting off what it played; loops < 0 repeats for ever.
    void Play(int voice, const std::int16_t* samples, std::size_t count, int loops);
    void SetVolume(int voice, int volume);  // clamped to 0..kMaxVolume
    void Halt(int voice);                   // -1: every voice
    bool Playing(int voice) const;
    int PlayingCount() const;
    // Fills the block (bytes of native-endian 16-bit samples) with the voices' next samples.
    void Mix(std::uint8_t* stream, int bytes);

  private:
    struct Voice {
        const std::uint8_t* start = nullptr;  // the clip's bytes
        std::size_t length = 0;
        const std::uint8_t* next = nullptr;  // what sounds next, and how many bytes are left
        std::size_t left = 0;
        int loops = 0;
        int volume = kMaxVolume;
    };
    Voice voices_[kVoices];
};

class SdlAudioOutput : public AudioOutput {
  public:
    // Opens nothing yet: the device waits for the first audible sound.
    SdlAudioOutput();
    ~SdlAudioOutput() override;
    // The device is open (a sound played less than about two seconds ago).
    bool open() const { return device_ != 0; }

    int LoadClip(const std::string& name) override;
    void Play(int channel, int clip, float volume, bool loop) override;
    void SetVolume(int channel, float volume) override;
    bool IsPlaying(int channel) const override;
    void Stop(int channel) override;

    // Milliseconds (SDL ticks) at which the open device may be closed; 0 while it is closed.
    std::uint64_t closeAt() const { return open() ? closeAt_ : 0; }
    // Closes the device when it is silent and closeAt has passed (now in SDL ticks).
    void CloseIfSilent(std::uint64_t now);

  private:
    struct Clip {
        std::string name;
        std::vector<std::int16_t> samples;  // synthesised at the first play; voices point into it
    };
    bool Open();
    void Close();
    static void Fill(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0;  // SDL's audio device id, 0 while closed
    bool failed_ = false;       // the device could not be opened: silent from then on
    std::uint64_t closeAt_ = 0;
    VoiceMixer mixer_;  // touched by the device's thread: only under its lock while open
    std::vector<std::unique_ptr<Clip>> clips_;
};

}  // namespace platform::sdl
