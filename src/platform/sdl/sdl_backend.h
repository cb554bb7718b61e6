// SPDX-License-Identifier: GPL-3.0-or-later
// platform/sdl/sdl_backend: the real runtime: a resizable window with an accelerated renderer
// (software as the fallback), mouse and touch as the pointer (double-click and the right
// button included), Escape and the Android back key as the back key, the game's keys, F11 for
// full screen, the title the game sets, sound through SDL's audio device, and application pause,
// resume and quit. Frames are paced to the display's refresh rate and drawn only where
// something changed; with nothing moving the program sleeps until an event (or the clock's
// next second), so an idle table costs almost no processor time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/math.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace platform {
class Scene;
}

namespace platform::sdl {

class SceneRenderer;
class X11Present;

struct WindowOptions {
    int width = 1280;  // window size in screen points
    int height = 720;
    bool fullscreen = false;
    // Draw with the GPU (with vsync), falling back to the software renderer. Off by default:
    // the software renderer draws a frame of 1920 x 1080 in about 5 ms, needs no GL driver
    // (a third of the memory) and, where there is no GPU, is three times faster than GL on
    // a software rasteriser.
    bool accelerated = false;
    std::string title = "Spider Patience";
    bool placed = false;  // true: open at (x, y) on the desktop when that is on a display;
    int x = 0, y = 0;     //   false: centred
};

// Where the window is: its last size and place (the corner of its frame, which is where a
// new window is put) when neither full screen nor maximised, and whether it is full screen now.
struct WindowPlace {
    int width = 0, height = 0;
    bool fullscreen = false;
    int x = 0, y = 0;
};

class SdlBackend {
  public:
    SdlBackend();
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the window and the sound, and takes over the process's runtime. False with a
    // description in error when no window can be made.
    bool Open(const WindowOptions& options, std::string& error);
    // Runs the application until it ends (window closed, SIGTERM/SIGINT, or the game asks to
    // end); the quit notification always goes out first, so that the game is saved.
    void Run();

    // One frame of dt seconds for scripted runs and tests: the events are handled as in Run,
    // the runtime steps, and the frame is drawn and presented. False once the run should end.
    bool ScriptedFrame(float dt);
    // Draws the current frame and reads one of its pixels (ARGB, top-left origin).
    std::uint32_t PixelAt(int x, int y);
    // Saves what is on the screen as a PNG.
    bool Screenshot(const std::string& path, std::string& error);
    // The output pixel under a table point (top-left origin), for scripted presses.
    Vector2 ScreenPointOf(const Vector3& table) const;

    // The window's place and size for the next run.
    WindowPlace windowPlace();

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

  private:
    bool HandleEvent(const SDL_Event& event);  // false: the application ends
    void UpdateScreenSize();
    // The software renderer: into pixels shared with a local X server where it can, else
    // into SDL's window surface; false when neither can be made.
    bool MakeSoftwareRenderer();
    // A scene renderer for the renderer made.
    void AdoptRenderer();
    // Puts the whole of the shared pixels on the screen (after a drawing of everything).
    void PresentWhole();
    // Draws what changed and puts just those rectangles on the screen.
    void Render();
    // Waits, handling the events that come, until the next display refresh may be drawn.
    bool WaitForRefresh();
    void ShowTitle();
    void KeepPlace();
    static bool OnSomeDisplay(int x, int y, int width, int height);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> sceneRenderer_;
    std::unique_ptr<X11Present> present_;  // null: SDL's window surface (or a GPU) shows it
    float pointScale_ = 1;                 // output pixels per window point (high-density displays)
    std::uint64_t drawnChanges_ = ~0ull;
    bool quitDelivered_ = false;
    long drawnSinceTrim_ = 0;  // pixels drawn since the heaps were last trimmed
    bool firstFrameReported_ = false;
    bool software_ = false;  // the software renderer: the window keeps the pixels not redrawn
    bool hidden_ = false;    // minimised or unmapped: nothing is drawn, the clock wakes nobody
    std::uint64_t refreshPeriod_ = 0;    // performance-counter ticks between display refreshes
    std::uint64_t lastFrame_ = 0;        // when the last frame was stepped
    std::FILE* frameLog_ = nullptr;      // one line per drawn frame, for the measurements
    std::uint64_t frameLogFlushed_ = 0;  // when the frame log was last written out
    std::string shownTitle_;
    WindowPlace place_;
    int mouseX_ = -1, mouseY_ = -1;  // the pointer's last place in the window, in points
};

}  // namespace platform::sdl
