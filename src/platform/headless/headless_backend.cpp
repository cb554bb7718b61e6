// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/controls.h"

namespace platform::headless {

// Drives the process-wide Runtime without a window or sound. Time moves only when the caller steps
// frames; each pointer or key call queues its event and then steps one frame to deliver it. The
// audio side logs starts and works out whether a channel still sounds from the runtime's clock.
// Clip numbers are positions in a list that only grows, so a name loaded twice keeps its number,
// and -1 means the clip does not exist.
int RecordingAudioOutput::LoadClip(const std::string& name) {
    if (!available.empty() && available.count(name) == 0) return -1;
    const auto it = std::find(clips_.begin(), clips_.end(), name);
    if (it != clips_.end()) return static_cast<int>(it - clips_.begin());
    clips_.push_back(name);
    return static_cast<int>(clips_.size()) - 1;
}

void RecordingAudioOutput::Play(int channel, int clip, float volume, bool loop) {
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) return;
    const double now = Runtime::Get().realTime();
    played_.push_back({channel, clips_[static_cast<size_t>(clip)], volume, now});
    // Replaces whatever the channel was doing. A start at 2.0 with clipSeconds 0.5 ends at 2.5.
    channels_[channel] = {now + clipSeconds, loop, volume};
}

void RecordingAudioOutput::SetVolume(int channel, float volume) {
    // Changes the channel only; the log keeps the volume of the start, so Heard() does not count a
    // sound faded in from 0.
    channels_[channel].volume = volume;
}

bool RecordingAudioOutput::IsPlaying(int channel) const {
    const auto it = channels_.find(channel);
    if (it == channels_.end()) return false;
    // A loop has no end time and sounds until Stop makes `until` negative. A single play that ends
    // at 2.5 is still playing at 2.4 but no longer at 2.5.
    return it->second.loop ? it->second.until >= 0 : Runtime::Get().realTime() < it->second.until;
}

void RecordingAudioOutput::Stop(int channel) {
    channels_[channel].until = -1;
}

std::vector<std::string> RecordingAudioOutput::Heard() const {
    std::vector<std::string> heard;
    for (const Played& p : played_)
        if (p.volume > 0) heard.push_back(p.clip);
    return heard;
}

HeadlessBackend::HeadlessBackend(int screenWidth, int screenHeight, float dpi) {
    Runtime& rt = Runtime::Get();
    rt.Reset();
    rt.SetScreen(screenWidth, screenHeight, dpi);
    auto audio = std::make_unique<RecordingAudioOutput>();
    // The plain pointer is taken before the move empties the unique_ptr. The runtime owns the
    // output from then on, so audio_ and banner_ are valid only while it keeps them.
    audio_ = audio.get();
    rt.SetAudio(std::move(audio));
    auto banner = std::make_unique<LocalBannerService>();
    banner_ = banner.get();
    rt.SetBanner(std::move(banner));
}

void HeadlessBackend::Step(float dt) {
    Runtime::Get().Frame(dt);
}

void HeadlessBackend::Steps(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void HeadlessBackend::RunSeconds(float seconds, float dt) {
    // Rounded, not truncated: if 0.5 / dt came out just under 30, a cast alone would lose a frame.
    // `dt` must not be 0.
    const int frames = static_cast<int>(std::lround(seconds / dt));
    Steps(frames, dt);
}

bool HeadlessBackend::Settle(float maxSeconds) {
    // Rounded up, so a limit of 0.02 seconds (1.2 frames) allows 2 frames.
    const long frames = std::lround(std::ceil(maxSeconds / FrameStep));
    for (long i = 0; i < frames; ++i) {
        // Checked before stepping, so a runtime already at rest does not advance at all.
        if (Runtime::Get().animations().Count() == 0) return true;
        Step();
    }
    return Runtime::Get().animations().Count() == 0;
}

Vector2 HeadlessBackend::ScreenPointOf(const Vector3& table) const {
    const Camera* camera = Runtime::Get().MainCamera();
    // Without a main camera every table point becomes screen point (0, 0), and presses are still
    // queued there.
    if (!camera) return {};
    return camera->WorldToScreenPoint(table);
}

void HeadlessBackend::PressAtTable(float x, float y) {
    PressAtScreen(ScreenPointOf({x, y, 0}));
}
void HeadlessBackend::MoveAtTable(float x, float y) {
    MoveAtScreen(ScreenPointOf({x, y, 0}));
}

void HeadlessBackend::PressAtScreen(Vector2 screen) {
    Runtime::Get().QueuePointerDown(screen);
    Step();
}

void HeadlessBackend::MoveAtScreen(Vector2 screen) {
    Runtime::Get().QueuePointerMove(screen);
    Step();
}

void HeadlessBackend::Release() {
    Runtime::Get().QueuePointerUp();
    Step();
}

void HeadlessBackend::TapAtTable(float x, float y) {
    PressAtTable(x, y);
    Release();
}

bool HeadlessBackend::PressObject(const std::string& name) {
    GameObject* object = Runtime::Get().scene().Find(name);
    if (!object) return false;
    // True means only that the object was found: the press goes to whatever the hit test gives at
    // that point. The pointer stays down until Release().
    PressAtScreen(ScreenPointOf(object->position()));
    return true;
}

bool HeadlessBackend::ClickButton(const std::string& objectName) {
    GameObject* object = Runtime::Get().scene().Find(objectName);
    if (!object || !object->GetComponent<Button>()) return false;
    // Asked before anything is queued, so a refused click sends no event and steps no frame.
    const Hit hit = Runtime::Get().HitAtScreen(ScreenPointOf(object->position()));
    if (hit.object != object) return false;  // covered, or out of the camera's view
    PressAtScreen(ScreenPointOf(object->position()));
    Release();
    return true;
}

void HeadlessBackend::ReleaseKey(Key key) {
    Runtime::Get().QueueKeyUp(key);
    Step();
}

// Like Resume and Quit, calls the runtime directly and steps no frame.
void HeadlessBackend::Pause() {
    Runtime::Get().ApplicationPause(true);
}
void HeadlessBackend::Resume() {
    Runtime::Get().ApplicationPause(false);
}
void HeadlessBackend::Quit() {
    Runtime::Get().ApplicationQuit();
}

}  // namespace platform::headless
