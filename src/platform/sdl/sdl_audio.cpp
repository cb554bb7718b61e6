// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/console.h"
#include "sounds/sound_clips.h"

namespace platform::sdl {

namespace {
// How long the device stays open after the last sound ended.
constexpr std::uint64_t kSilenceBeforeClosingMs = 2000;
// A looping sound keeps the device open; it is looked at again after this long.
constexpr std::uint64_t kLoopRecheckMs = 1000;
// Sample frames a block of the device holds: about 23 ms at 44.1 kHz.
constexpr Uint16 kBlockFrames = 1024;

// The -1 that Halt takes for every voice fails this test too, so only Halt can be given it.
bool ValidVoice(int voice) {
    return voice >= 0 && voice < VoiceMixer::kVoices;
}
}  // namespace

// count is in samples, while the voice keeps its lengths in bytes, as SDL's mixing wants them. The
// voice's volume stays as it was last set. loops counts the repeats after the first pass: 2 sounds
// the clip three times.
void VoiceMixer::Play(int voice, const std::int16_t* samples, std::size_t count, int loops) {
    if (!ValidVoice(voice)) return;
    Voice& v = voices_[voice];
    v.start = reinterpret_cast<const std::uint8_t*>(samples);
    v.length = count * sizeof(std::int16_t);
    v.next = v.start;
    v.left = v.length;
    v.loops = loops;
}

void VoiceMixer::SetVolume(int voice, int volume) {
    if (ValidVoice(voice)) voices_[voice].volume = std::clamp(volume, 0, kMaxVolume);
}

// Comparing with each index needs no range check: a number outside the voices matches none. Both
// fields are cleared, because Mix would go on with the bytes left and Playing counts a voice with
// loops as sounding.
void VoiceMixer::Halt(int voice) {
    for (int i = 0; i < kVoices; ++i) {
        if (voice != -1 && voice != i) continue;
        voices_[i].left = 0;
        voices_[i].loops = 0;
    }
}

bool VoiceMixer::Playing(int voice) const {
    return ValidVoice(voice) && (voices_[voice].left > 0 || voices_[voice].loops != 0);
}

int VoiceMixer::PlayingCount() const {
    int count = 0;
    for (int i = 0; i < kVoices; ++i) count += Playing(i) ? 1 : 0;
    return count;
}

void VoiceMixer::Mix(std::uint8_t* stream, int bytes) {
    // A negative size would turn into a huge one when cast, so it counts as an empty block.
    const std::size_t len = bytes > 0 ? static_cast<std::size_t>(bytes) : 0;
    // Mixing adds to what the block already holds, so it has to start as silence.
    std::fill(stream, stream + len, std::uint8_t{0});
    for (Voice& v : voices_) {
        if (v.left == 0) continue;
        std::size_t index = 0;
        while (v.left > 0 && index < len) {
            const std::size_t n = std::min(v.left, len - index);
            SDL_MixAudioFormat(stream + index, v.next, AUDIO_S16SYS, static_cast<Uint32>(n),
                               v.volume);
            v.next += n;
            v.left -= n;
            index += n;
        }
        // A looping clip at its end starts again, so that the block is filled to its end.
        while (v.loops != 0 && index < len && v.length > 0) {
            // With 300 bytes left of a 1000-byte clip and a block of 4096, the loop above mixes
            // 300, then this one 1000 three times and 796, which leaves 204 for the next block. An
            // empty clip must not get here: index would never advance.
            const std::size_t n = std::min(v.length, len - index);
            SDL_MixAudioFormat(stream + index, v.start, AUDIO_S16SYS, static_cast<Uint32>(n),
                               v.volume);
            if (v.loops > 0) --v.loops;
            v.next = v.start + n;
            v.left = v.length - n;
            index += n;
        }
        // The clip ended exactly with the block, so the loop above did not run. It is rewound now,
        // since the next Mix skips a voice with nothing left.
        if (v.left == 0 && v.loops != 0) {
            if (v.loops > 0) --v.loops;
            v.next = v.start;
            v.left = v.length;
        }
    }
}

SdlAudioOutput::SdlAudioOutput() = default;

// The device's thread reads the mixer and the clips, so it has to be stopped before they are
// destroyed.
SdlAudioOutput::~SdlAudioOutput() {
    Close();
}

// SDL calls this on the device's thread with the device's lock held, so it takes no lock itself.
void SdlAudioOutput::Fill(void* self, std::uint8_t* stream, int bytes) {
    static_cast<SdlAudioOutput*>(self)->mixer_.Mix(stream, bytes);
}

// Can be called before every sound: an open device is kept, and after a failure it returns at
// once, so the warning comes only once.
bool SdlAudioOutput::Open() {
    if (device_ != 0) return true;
    if (failed_) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Console::Warning(std::string("no sound: ") + SDL_GetError());
        failed_ = true;
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = sound_clips::SampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = sound_clips::Channels;
    want.samples = kBlockFrames;
    want.callback = &SdlAudioOutput::Fill;
    want.userdata = this;
    // No changes allowed: where the device differs, SDL converts the clips' rate and layout.
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Console::Warning(std::string("no sound: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        failed_ = true;
        return false;
    }
    // SDL opens a device paused; the callback runs from here on.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::Close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for the device's thread; the voices are ours again
    device_ = 0;
    // Otherwise a voice cut off here would sound on when the device is next opened.
    mixer_.Halt(-1);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::CloseIfSilent(std::uint64_t now) {
    if (device_ == 0 || now < closeAt_) return;
    SDL_LockAudioDevice(device_);
    const bool playing = mixer_.PlayingCount() > 0;
    // Released before Close, which waits for the device's thread, and that thread needs this lock
    // to finish its block.
    SDL_UnlockAudioDevice(device_);
    if (playing) {
        closeAt_ = now + kLoopRecheckMs;
        return;
    }
    Close();
}

// The number returned is the place in clips_, which only grows, so it stays valid. Asking for the
// same name again gives the same number, and Play ignores the -1.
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

namespace {
// 0.5 gives 64 and 1 gives 128; 1.5 gives 192, which the mixer's SetVolume cuts to 128.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * VoiceMixer::kMaxVolume));
}
}  // namespace

void SdlAudioOutput::Play(int channel, int clip, float volume, bool loop) {
    if (clip < 0 || clip >= static_cast<int>(clips_.size()) || !ValidVoice(channel)) return;
    if (volume <= 0) {
        // Nothing to hear: the device is not opened for it, and the channel falls silent.
        Stop(channel);
        return;
    }
    Clip& c = *clips_[static_cast<size_t>(clip)];
    // Done before the lock is taken, so that the device's thread need not wait for it. Samples
    // once made are not changed, as voices may be reading them.
    if (c.samples.empty()) c.samples = sound_clips::Synthesize(c.name);
    if (c.samples.empty() || !Open()) return;
    SDL_LockAudioDevice(device_);
    mixer_.SetVolume(channel, MixerVolume(volume));
    mixer_.Play(channel, c.samples.data(), c.samples.size(), loop ? -1 : 0);
    SDL_UnlockAudioDevice(device_);
    // The samples of all channels are counted together: 44100 of them in stereo at 44100 Hz last
    // 500 ms.
    const std::uint64_t lengthMs =
        c.samples.size() * 1000 /
        (static_cast<std::uint64_t>(sound_clips::SampleRate) * sound_clips::Channels);
    // The later time wins, so a short sound does not bring forward the closing set by a longer
    // one.
    closeAt_ = std::max(
        closeAt_, SDL_GetTicks64() + (loop ? kLoopRecheckMs : lengthMs + kSilenceBeforeClosingMs));
}

// While the device is closed the volume is not remembered; Play brings its own. Volume 0 leaves
// the voice running unheard.
void SdlAudioOutput::SetVolume(int channel, float volume) {
    if (device_ == 0 || !ValidVoice(channel)) return;
    SDL_LockAudioDevice(device_);
    mixer_.SetVolume(channel, MixerVolume(volume));
    SDL_UnlockAudioDevice(device_);
}

bool SdlAudioOutput::IsPlaying(int channel) const {
    if (device_ == 0 || !ValidVoice(channel)) return false;
    SDL_LockAudioDevice(device_);
    const bool playing = mixer_.Playing(channel);
    SDL_UnlockAudioDevice(device_);
    return playing;
}

// The range check keeps -1 from reaching Halt, where it would silence every channel. closeAt_
// stays, so the device closes no sooner for it.
void SdlAudioOutput::Stop(int channel) {
    if (device_ == 0 || !ValidVoice(channel)) return;
    SDL_LockAudioDevice(device_);
    mixer_.Halt(channel);
    SDL_UnlockAudioDevice(device_);
}

}  // namespace platform::sdl
