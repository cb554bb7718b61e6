// SPDX-License-Identifier: GPL-3.0-or-later
// platform/audio: sound sources and the audio output the backends provide.
#pragma once

#include <string>

#include "platform/component.h"

namespace platform {

// What a backend offers for sound: clips loaded by resource name, one channel per source.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // A handle for the clip, or -1 when there is no such sound resource.
    virtual int LoadClip(const std::string& name) = 0;
    // Starts the clip on the channel from its beginning, cutting off what the channel played.
    virtual void Play(int channel, int clip, float volume, bool loop) = 0;
    virtual void SetVolume(int channel, float volume) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    virtual void Stop(int channel) = 0;
};

// One sound source: a clip, a volume from 0 to 1, looping, play on creation.
class AudioSource : public Component {
  public:
    AudioSource();
    // Loads the clip by resource name; a missing resource leaves the source without a clip.
    void SetClip(const std::string& name);
    const std::string& clipName() const { return clipName_; }
    bool hasClip() const { return clip_ >= 0; }
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    bool loop = false;
    bool playOnAwake = true;
    // Plays the clip from the start, restarting it when it still sounds.
    void Play();
    bool isPlaying() const;
    void Awake() override;

  private:
    int channel_;
    int clip_ = -1;
    std::string clipName_;
    float volume_ = 1;
};

}  // namespace platform
