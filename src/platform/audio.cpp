// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio.h"

#include <algorithm>

#include "platform/runtime.h"

namespace platform {

AudioSource::AudioSource() : channel_(Runtime::Get().NewAudioChannel()) {}

void AudioSource::SetClip(const std::string& name) {
    // The name is kept even when loading fails, so clipName can name a sound while hasClip is
    // false.
    clipName_ = name;
    clip_ = Runtime::Get().audio().LoadClip(name);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    Runtime::Get().audio().SetVolume(channel_, volume_);
}

void AudioSource::Play() {
    // Without a loaded clip this does nothing, so Awake can call it before any SetClip.
    if (clip_ < 0) return;
    Runtime::Get().audio().Play(channel_, clip_, volume_, loop);
}

bool AudioSource::isPlaying() const {
    return Runtime::Get().audio().IsPlaying(channel_);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

}  // namespace platform
