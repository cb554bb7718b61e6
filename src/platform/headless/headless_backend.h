// SPDX-License-Identifier: GPL-3.0-or-later
// platform/headless: a complete runtime without pixels. Frames are stepped by the caller with a
// fixed time step; presses go through the same hit test as the real front end. Used by the
// tests and the --headless run mode.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/banner.h"
#include "platform/frame_step.h"
#include "platform/math.h"
#include "platform/runtime.h"

namespace platform::headless {

// Sound output that plays nothing but remembers every start, with its volume.
class RecordingAudioOutput : public AudioOutput {
  public:
    struct Played {
        int channel;
        std::string clip;
        float volume;
        double at;  // real time of the start
    };
    // Clip names that exist; an empty set means every name exists.
    std::set<std::string> available;
    float clipSeconds = 0.5f;  // how long every clip sounds

    int LoadClip(const std::string& name) override;
    void Play(int channel, int clip, float volume, bool loop) override;
    void SetVolume(int channel, float volume) override;
    bool IsPlaying(int channel) const override;
    void Stop(int channel) override;

    const std::vector<Played>& played() const { return played_; }
    // Starts heard: those with a volume above 0.
    std::vector<std::string> Heard() const;
    void Forget() { played_.clear(); }

  private:
    std::vector<std::string> clips_;
    std::vector<Played> played_;
    struct Channel {
        double until = -1;
        bool loop = false;
        float volume = 1;
    };
    std::map<int, Channel> channels_;
};

class HeadlessBackend {
  public:
    static constexpr float FrameStep = platform::FrameStep;

    // Takes over the process's runtime: resets it, gives it a screen, the recording audio
    // output and the local banner service.
    explicit HeadlessBackend(int screenWidth = 1920, int screenHeight = 1080, float dpi = 160);

    Runtime& runtime() { return Runtime::Get(); }
    RecordingAudioOutput& audio() { return *audio_; }
    LocalBannerService& banner() { return *banner_; }

    // Frames.
    void Step(float dt = FrameStep);
    void Steps(int frames, float dt = FrameStep);
    void RunSeconds(float seconds, float dt = FrameStep);
    // Steps until no animation runs, at most maxSeconds; true when they all ended.
    bool Settle(float maxSeconds = 10.f);

    // Pointer at table points (through the main camera) or screen points; each call queues
    // the event and steps one frame, so the press is dispatched as the real front end does.
    void PressAtTable(float x, float y);
    void MoveAtTable(float x, float y);
    void PressAtScreen(Vector2 screen);
    void MoveAtScreen(Vector2 screen);
    void Release();
    // Press, one frame, release, one frame.
    void TapAtTable(float x, float y);
    // Presses at the centre of the first active object of that name; false when none.
    bool PressObject(const std::string& name);
    // Presses the active button of that object name; false when there is none.
    bool ClickButton(const std::string& objectName);

    void ReleaseKey(Key key);
    void Pause();
    void Resume();
    void Quit();

    Vector2 ScreenPointOf(const Vector3& table) const;

  private:
    RecordingAudioOutput* audio_;
    LocalBannerService* banner_;
};

}  // namespace platform::headless
