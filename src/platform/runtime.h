// SPDX-License-Identifier: GPL-3.0-or-later
// platform/runtime: the scene runtime the game code calls: the scene, clocks and time scale,
// input state, animations, routines, screen, sound output, banner service and the frame loop.
// One instance per process; the headless and SDL backends drive it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/animations.h"
#include "platform/audio.h"
#include "platform/banner.h"
#include "platform/camera.h"
#include "platform/component.h"
#include "platform/controls.h"
#include "platform/hit_test.h"
#include "platform/keys.h"
#include "platform/math.h"
#include "platform/reader.h"
#include "platform/scene.h"

namespace platform {

class Runtime {
  public:
    static Runtime& Get();

    Scene& scene() { return scene_; }
    const Scene& scene() const { return scene_; }
    Animations& animations() { return animations_; }

    // --- clocks ---------------------------------------------------------------------------
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Seconds since start at the time scale, and in real time.
    double scaledTime() const { return scaledTime_; }
    double realTime() const { return realTime_; }
    float deltaTime() const { return deltaTime_; }
    std::uint64_t frameCount() const { return frames_; }

    // --- screen ---------------------------------------------------------------------------
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    float screenDpi() const { return screenDpi_; }
    void SetScreen(int width, int height, float dpi);

    // --- input, read by the game --------------------------------------------------------
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerPressedThisFrame() const { return pointerDownThisFrame_; }
    bool pointerReleasedThisFrame() const { return pointerUpThisFrame_; }
    // Pixels, origin at the lower left of the screen.
    Vector2 pointerPosition() const { return pointerPosition_; }
    bool keyReleasedThisFrame(Key key) const;
    // The keys that went down in this frame, in order (auto-repeat included for the arrows).
    const std::vector<KeyPress>& keysPressedThisFrame() const { return keysDown_; }
    // 2 when this frame's press is the second of a double-click, else 1.
    int pointerClicks() const { return pointerClicks_; }
    // The secondary (right) button went down in this frame.
    bool secondaryPressedThisFrame() const { return secondaryDown_; }
    // The pointer moved or was pressed in this frame.
    bool pointerMovedThisFrame() const { return pointerMoved_; }
    // The button that is held down under the pointer now (for pressed feedback), or 0.
    std::uint64_t pressedButtonObject() const { return pressedButton_; }

    // --- input, fed by a backend; it takes effect in the next Frame ---------------------
    void QueuePointerDown(Vector2 screen, int clicks = 1);
    void QueuePointerMove(Vector2 screen);
    void QueuePointerUp();
    void QueueKeyUp(Key key);
    void QueueKeyDown(KeyPress press);
    void QueueSecondaryPress(Vector2 screen);

    // --- the window's title, set by the game and shown by a backend that has a window ----
    const std::string& windowTitle() const { return windowTitle_; }
    void SetWindowTitle(const std::string& title) { windowTitle_ = title; }

    // --- the frame ------------------------------------------------------------------------
    // Builds the scene with build, then awakes every component it made, in creation order.
    void LoadScene(const std::function<void(Scene&)>& build);
    // One frame of dt seconds of real time: clocks, input and presses, Start and Update of
    // components, animations, routines, then destroyed objects are freed.
    void Frame(float dt);
    // A component that waits for a worker thread asks for another frame within `seconds`,
    // even when nothing moves; a backend that sleeps while idle wakes by then. Cleared at the
    // start of every frame; negative when nobody asked.
    void RequestFrameWithin(float seconds) {
        if (frameWanted_ < 0 || seconds < frameWanted_) frameWanted_ = seconds < 0 ? 0 : seconds;
    }
    float frameWantedWithin() const { return frameWanted_; }

    // --- application notifications ---------------------------------------------------
    // Tells every component; while the application is paused the scaled clock stands still,
    // animations hold and routines wait, whatever the time scale is (a phone freezes a paused
    // application; a desktop would otherwise keep the game's clock running while minimised).
    void ApplicationPause(bool paused);
    bool applicationPaused() const { return applicationPaused_; }
    void ApplicationQuit();
    // The game asks to end the application; the backend then delivers ApplicationQuit.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- cameras and hits ---------------------------------------------------------------
    // The table camera: the first active camera marked isMain, or nullptr.
    Camera* MainCamera() const;
    std::vector<Camera*> Cameras() const;
    Hit HitAtScreen(Vector2 screen) const;

    // --- routines -------------------------------------------------------------------------
    void StartRoutine(Component* owner, std::unique_ptr<WaitCondition> wait,
                      std::function<void()> resume);
    int routineCount() const { return static_cast<int>(routines_.size()); }

    // --- buttons --------------------------------------------------------------------------
    using ButtonAction = std::function<void(std::optional<int> argument)>;
    void RegisterButtonAction(const std::string& name, ButtonAction action);
    bool HasButtonAction(const std::string& name) const { return buttonActions_.count(name) != 0; }
    // Presses a button as the pointer would: nothing when it is not interactive.
    void PressButton(Button& button);

    // --- services provided by the backend --------------------------------------------
    AudioOutput& audio();
    void SetAudio(std::unique_ptr<AudioOutput> audio);
    int NewAudioChannel() { return nextChannel_++; }
    BannerService& banner();
    const BannerService& banner() const { return *banner_; }
    void SetBanner(std::unique_ptr<BannerService> banner);
    // The player plays on a touch screen (a phone or a tablet): texts speak of taps, not of
    // keys and clicks. Set by the front end; false on the desktop.
    bool touchScreen() const { return touchScreen_; }
    // The least a control reacts to on a touch screen, each way (the platforms' guidelines).
    static constexpr float TouchTargetCssPixels = 44;
    void SetTouchScreen(bool touch) { touchScreen_ = touch; }
    // The screen reader's side: words to read out and the columns to walk (kept when the
    // backend sets none).
    ReaderOutput& reader() { return *reader_; }
    void SetReader(std::unique_ptr<ReaderOutput> reader);

    // Everything back to its state at process start (test support).
    void Reset();

  private:
    Runtime();
    void DispatchInput();
    void UpdateComponents();
    void PollRoutines();
    // Calls call on every component of the objects active when it begins, in creation order;
    // an object destroyed on the way is left out from then on.
    template <typename Call>
    void ForEachComponent(const Call& call);

    struct InputEvent {
        enum class Type { Down, Move, Up, KeyUp, KeyDown, SecondaryDown } type;
        Vector2 position;
        Key key = Key::Escape;
        KeyPress press{};
        int clicks = 1;
    };
    struct Routine {
        std::uint64_t object;
        Component* owner;
        std::unique_ptr<WaitCondition> wait;
        std::function<void()> resume;
    };

    Scene scene_;
    Animations animations_;
    float timeScale_ = 1;
    double scaledTime_ = 0, realTime_ = 0;
    float deltaTime_ = 0;
    std::uint64_t frames_ = 0;
    int screenWidth_ = 1920, screenHeight_ = 1080;
    float screenDpi_ = 160;
    bool pointerHeld_ = false, pointerDownThisFrame_ = false, pointerUpThisFrame_ = false;
    Vector2 pointerPosition_;
    std::vector<Key> keysUp_;
    std::vector<KeyPress> keysDown_;
    int pointerClicks_ = 1;
    bool secondaryDown_ = false, pointerMoved_ = false;
    std::string windowTitle_;
    std::uint64_t pressedButton_ = 0;
    std::vector<InputEvent> events_;
    std::deque<std::vector<GameObject*>> walks_;  // the objects of each walk under way (reused;
                                                  //   a deque keeps them in place as it grows)
    size_t walking_ = 0;                          //   and how many are under way
    // The unstarted components and activity changes when a walk last found none to start.
    std::pair<std::size_t, std::uint64_t> nothingToStart_{};
    std::vector<Routine> routines_;
    std::map<std::string, ButtonAction> buttonActions_;
    std::unique_ptr<AudioOutput> audio_;
    std::unique_ptr<BannerService> banner_;
    std::unique_ptr<ReaderOutput> reader_;
    bool touchScreen_ = false;
    int nextChannel_ = 0;
    bool quitRequested_ = false;
    float frameWanted_ = -1;
    bool applicationPaused_ = false;
    // Every camera of the scene, active or not, in creation order, as found when the scene's
    // structure last changed.
    mutable std::vector<Camera*> allCameras_;
    mutable std::uint64_t cameraSearch_ = 0;
    mutable bool camerasFound_ = false;
};

}  // namespace platform
