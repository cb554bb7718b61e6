// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <cairo.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/camera.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/x11_present.h"

namespace platform::sdl {
namespace {

// The game's key for an SDL key, or false for a key the game does not read. "?" lies on a
// different key on each keyboard layout: it comes as typed text instead (SDL_TEXTINPUT).
bool KeyOf(const SDL_Keysym& sym, KeyPress& out) {
    static const std::pair<SDL_Keycode, Key> keys[] = {
        {SDLK_F1, Key::F1},         {SDLK_F2, Key::F2},
        {SDLK_F5, Key::F5},         {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_RETURN, Key::Return}, {SDLK_KP_ENTER, Key::Return},
        {SDLK_SPACE, Key::Space},   {SDLK_TAB, Key::Tab},
        {SDLK_LEFT, Key::Left},     {SDLK_RIGHT, Key::Right},
        {SDLK_UP, Key::Up},         {SDLK_DOWN, Key::Down},
        {SDLK_PAUSE, Key::Pause},   {SDLK_d, Key::D},
        {SDLK_h, Key::H},           {SDLK_n, Key::N},
        {SDLK_p, Key::P},           {SDLK_q, Key::Q},
        {SDLK_y, Key::Y},           {SDLK_b, Key::B},
        {SDLK_u, Key::U},           {SDLK_w, Key::W},
        {SDLK_z, Key::Z},           {SDLK_g, Key::G},
        {SDLK_r, Key::R},
    };
    out.ctrl = (sym.mod & KMOD_CTRL) != 0;
    out.shift = (sym.mod & KMOD_SHIFT) != 0;
    if (sym.sym >= SDLK_0 && sym.sym <= SDLK_9) {
        out.key = static_cast<Key>(static_cast<int>(Key::Digit0) + (sym.sym - SDLK_0));
        return true;
    }
    // The number pad's digits too (typing a deal number); SDL does not keep them in order.
    if (sym.sym >= SDLK_KP_1 && sym.sym <= SDLK_KP_9) {
        out.key = static_cast<Key>(static_cast<int>(Key::Digit1) + (sym.sym - SDLK_KP_1));
        return true;
    }
    if (sym.sym == SDLK_KP_0) {
        out.key = Key::Digit0;
        return true;
    }
    for (const auto& [code, key] : keys) {
        if (sym.sym != code) continue;
        out.key = key;
        return true;
    }
    return false;
}

}  // namespace

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() {
    if (frameLog_) std::fclose(frameLog_);
    sceneRenderer_.reset();
    Runtime::Get().SetAudio(nullptr);  // closes the audio device before SDL goes
    if (renderer_) SDL_DestroyRenderer(renderer_);
    present_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

namespace {

// The largest window SDL opens, on each side.
constexpr int LargestWindowSide = 16384;

// A kept window size and place fitted to the screen as it is now: no larger than the usable
// part of the display it was on (the first display when that one is gone) and inside it, so
// that a size kept from a larger screen, or one written by hand, opens a window at all.
void FitToDisplay(WindowOptions& o) {
    int display = 0;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds;
        const SDL_Point corner{o.x, o.y};
        if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) display = d;
    }
    SDL_Rect usable{0, 0, LargestWindowSide, LargestWindowSide};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 &&
        SDL_GetDisplayBounds(display, &usable) != 0)
        usable = {0, 0, LargestWindowSide, LargestWindowSide};
    o.width = std::clamp(o.width, 1, std::clamp(usable.w, 1, LargestWindowSide));
    o.height = std::clamp(o.height, 1, std::clamp(usable.h, 1, LargestWindowSide));
    o.x = std::clamp(o.x, usable.x, usable.x + std::max(0, usable.w - o.width));
    o.y = std::clamp(o.y, usable.y, usable.y + std::max(0, usable.h - o.height));
}

}  // namespace

bool SdlBackend::Open(const WindowOptions& given, std::string& error) {
    // Pictures are drawn in large buffers that live for a moment (a table background is as
    // big as the window): keep them out of the heap, so that their memory goes back at once
    // instead of staying resident.
    // NOLINTNEXTLINE(concurrency-mt-unsafe): before any thread starts
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The click that brings the window to the front acts too (a drag, a button), as the
    // player expects; without it the window manager's focus click is lost.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The software renderer draws into the window's own framebuffer, without any GL driver.
    if (!given.accelerated) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the display: ") + SDL_GetError();
        return false;
    }
    WindowOptions options = given;
    if (options.placed) FitToDisplay(options);
    options.width = std::clamp(options.width, 1, LargestWindowSide);
    options.height = std::clamp(options.height, 1, LargestWindowSide);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (options.placed && OnSomeDisplay(options.x, options.y, options.width, options.height)) {
        x = options.x;
        y = options.y;
    }
    window_ = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 480, 270);
    shownTitle_ = options.title;
    place_ = {options.width, options.height, options.fullscreen};
    SDL_GetWindowPosition(window_, &place_.x, &place_.y);
    if (x != SDL_WINDOWPOS_CENTERED) {
        place_.x = x;  // where its frame was asked to go; the frame may not be there yet
        place_.y = y;
    }
    if (options.accelerated)
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_)
        AdoptRenderer();
    else if (!MakeSoftwareRenderer()) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    // Nothing in the program sets the environment, so reading it is safe on any thread.
    if (const char* path = std::getenv("SPIDER_FRAME_LOG"))  // NOLINT(concurrency-mt-unsafe)
        frameLog_ = std::fopen(path, "w");
    Runtime& rt = Runtime::Get();
    rt.Reset();
    rt.SetAudio(std::make_unique<SdlAudioOutput>());
    UpdateScreenSize();
    return true;
}

bool SdlBackend::MakeSoftwareRenderer() {
    sceneRenderer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    present_.reset();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // On a local X server the window's pixels are shared with it and put without waiting
    // (SPIDER_SDL_SURFACE=1: through SDL's own surface, for comparison).
    if (!std::getenv("SPIDER_SDL_SURFACE"))  // NOLINT(concurrency-mt-unsafe): see Open
        present_ = X11Present::For(window_, w, h);
    if (present_) renderer_ = SDL_CreateSoftwareRenderer(present_->surface());
    if (!renderer_) {
        present_.reset();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) return false;
    AdoptRenderer();
    return true;
}

void SdlBackend::AdoptRenderer() {
    sceneRenderer_ = std::make_unique<SceneRenderer>(renderer_);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // A GPU's back buffer is not kept after presenting: there every change redraws it all.
    sceneRenderer_->SetKeepsPixels(software_);
    sceneRenderer_->SetOpaqueFormat(present_ ? present_->surface()->format->format
                                             : SDL_GetWindowPixelFormat(window_));
}

void SdlBackend::PresentWhole() {
    if (!present_) return;
    const SDL_Rect whole{0, 0, present_->surface()->w, present_->surface()->h};
    present_->Put(&whole, 1);
}

void SdlBackend::UpdateScreenSize() {
    if (present_) {
        // The shared pixels are of the window's size: a new size takes new ones.
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w != present_->surface()->w || h != present_->surface()->h) {
            present_->WaitUntilRead();
            MakeSoftwareRenderer();
        }
    }
    int outW = 0, outH = 0, winW = 0, winH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    SDL_GetWindowSize(window_, &winW, &winH);
    pointScale_ = winW > 0 ? static_cast<float>(outW) / static_cast<float>(winW) : 1;
    float dpi = 96;
    const int display = SDL_GetWindowDisplayIndex(window_);
    float ddpi = 0;
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        dpi = ddpi;
    Runtime::Get().SetScreen(outW, outH, dpi * pointScale_);
    SDL_DisplayMode mode;
    const int hz =
        display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
            ? mode.refresh_rate
            : 60;
    refreshPeriod_ = SDL_GetPerformanceFrequency() / static_cast<Uint64>(hz);
    sceneRenderer_->Invalidate();
}

bool SdlBackend::HandleEvent(const SDL_Event& e) {
    Runtime& rt = Runtime::Get();
    auto toScreen = [&](float x, float y) {
        return Vector2{x * pointScale_, static_cast<float>(rt.screenHeight()) - y * pointScale_};
    };
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN: {
            // A press means the window is in front again, should its window manager not say so.
            if (rt.applicationPaused()) rt.ApplicationPause(false);
            mouseX_ = e.button.x;
            mouseY_ = e.button.y;
            const Vector2 at =
                toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.button.button == SDL_BUTTON_LEFT)
                rt.QueuePointerDown(at, e.button.clicks >= 2 ? 2 : 1);
            if (e.button.button == SDL_BUTTON_RIGHT) rt.QueueSecondaryPress(at);
            break;
        }
        case SDL_MOUSEMOTION:
            mouseX_ = e.motion.x;
            mouseY_ = e.motion.y;
            rt.QueuePointerMove(
                toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                rt.QueuePointerMove(
                    toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                rt.QueuePointerUp();
            }
            break;
        case SDL_KEYDOWN: {
            KeyPress press;
            const bool arrow = e.key.keysym.sym == SDLK_LEFT || e.key.keysym.sym == SDLK_RIGHT ||
                               e.key.keysym.sym == SDLK_UP || e.key.keysym.sym == SDLK_DOWN;
            if ((!e.key.repeat || arrow) && KeyOf(e.key.keysym, press)) rt.QueueKeyDown(press);
            break;
        }
        case SDL_TEXTINPUT:
            if (std::strcmp(e.text.text, "?") == 0) rt.QueueKeyDown({Key::Question});
            if (std::strcmp(e.text.text, "+") == 0) rt.QueueKeyDown({Key::Plus});
            if (std::strcmp(e.text.text, "-") == 0) rt.QueueKeyDown({Key::Minus});
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                rt.QueueKeyUp(Key::Escape);
            if (e.key.keysym.sym == SDLK_F11) {
                const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    UpdateScreenSize();
                    // The pointer has not moved in the window, but its place on the screen,
                    // counted from the new bottom edge, has: a dragged run stays under it.
                    if (mouseX_ >= 0)
                        rt.QueuePointerMove(
                            toScreen(static_cast<float>(mouseX_), static_cast<float>(mouseY_)));
                    [[fallthrough]];
                case SDL_WINDOWEVENT_MOVED:
                    KeepPlace();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    hidden_ = true;
                    if (!rt.applicationPaused()) rt.ApplicationPause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    hidden_ = false;
                    sceneRenderer_->Invalidate();
                    if (rt.applicationPaused()) rt.ApplicationPause(false);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    hidden_ = false;
                    sceneRenderer_->Invalidate();
                    drawnChanges_ = ~0ull;
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            rt.ApplicationPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            rt.ApplicationPause(false);
            break;
        case SDL_APP_TERMINATING:
            return false;
        default:
            break;
    }
    return true;
}

bool SdlBackend::OnSomeDisplay(int x, int y, int width, int height) {
    // A window kept on a display that is gone would open out of sight: it needs a good part
    // of its title bar on one of the displays there are now.
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(d, &bounds) != 0) continue;
        const SDL_Rect top{x, y, width, std::min(height, 40)};
        SDL_Rect inside;
        if (SDL_IntersectRect(&top, &bounds, &inside) && inside.w >= std::min(width, 100) &&
            inside.h >= 10)
            return true;
    }
    return false;
}

void SdlBackend::KeepPlace() {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    place_.fullscreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // Full screen and maximised sizes are not the player's window: the last plain one stays.
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    SDL_GetWindowPosition(window_, &place_.x, &place_.y);
    SDL_GetWindowSize(window_, &place_.width, &place_.height);
    // The position read is the client area's; a window is placed by its frame. The frame's
    // corner is kept, so that the window opens exactly where it was closed (with no window
    // manager the borders are 0 and the two are the same).
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
        place_.x -= left;
        place_.y -= top;
    }
}

WindowPlace SdlBackend::windowPlace() {
    KeepPlace();
    return place_;
}

void SdlBackend::ShowTitle() {
    const std::string& title = Runtime::Get().windowTitle();
    if (title.empty() || title == shownTitle_) return;
    shownTitle_ = title;
    // X11 takes the title through the character locale: in the plain C locale a title with
    // a character beyond ASCII (the dash) is not passed on. The character types are UTF-8
    // for this call only, so that nothing else of the program changes. (The worker threads
    // convert no multibyte text, so the moment of another character locale cannot reach them.)
    // NOLINTBEGIN(concurrency-mt-unsafe)
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string before = current ? current : "C";
    if (before.find("UTF-8") == std::string::npos && !std::setlocale(LC_CTYPE, "C.UTF-8"))
        std::setlocale(LC_CTYPE, "");
    SDL_SetWindowTitle(window_, title.c_str());
    std::setlocale(LC_CTYPE, before.c_str());
    // NOLINTEND(concurrency-mt-unsafe)
}

void SdlBackend::Render() {
    Runtime& rt = Runtime::Get();
    drawnChanges_ = rt.scene().changeCount();
    const Uint64 before = SDL_GetPerformanceCounter();
    // The last frame's pixels are read before these are drawn (SDL's own surface waited for
    // the server at the end of every update).
    const bool roundTrip = present_ ? present_->WaitUntilRead() : software_;
    const std::vector<SDL_Rect>& rects = sceneRenderer_->DrawChanges(rt);
    if (rects.empty()) return;  // nothing changed: nothing is presented
    for (const SDL_Rect& r : rects) drawnSinceTrim_ += static_cast<long>(r.w) * r.h;
    if (software_) {
        // The renderer draws into the window's surface: hand over the changed rectangles only.
        SDL_RenderFlush(renderer_);
        if (present_)
            present_->Put(rects.data(), static_cast<int>(rects.size()));
        else
            SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    } else {
        SDL_RenderPresent(renderer_);
    }
    if (frameLog_) {
        // For the measurements: when, how long the drawing took, how many pixels it drew and
        // whether it waited for the X server (1) or not (0).
        long pixels = 0;
        for (const SDL_Rect& r : rects) pixels += static_cast<long>(r.w) * r.h;
        const double us = static_cast<double>(SDL_GetPerformanceCounter() - before) * 1e6 /
                          static_cast<double>(SDL_GetPerformanceFrequency());
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::fprintf(frameLog_, "%lld %.1f %ld %d\n",
                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, us, pixels,
                     roundTrip ? 1 : 0);
        // Written out a few times a second and whenever the loop goes to sleep, so that the
        // log costs a drag no write of its own every frame.
        const Uint64 ticks = SDL_GetPerformanceCounter();
        if (ticks - frameLogFlushed_ > SDL_GetPerformanceFrequency() / 8) {
            std::fflush(frameLog_);
            frameLogFlushed_ = ticks;
        }
    }
    if (!firstFrameReported_ &&
        std::getenv("SPIDER_REPORT_FIRST_FRAME")) {  // NOLINT(concurrency-mt-unsafe): as above
        // For the measurements: the wall clock at the first frame on the screen.
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::fprintf(stderr, "first-frame %lld\n",
                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    }
    firstFrameReported_ = true;
}

Vector2 SdlBackend::ScreenPointOf(const Vector3& table) const {
    const Camera* camera = Runtime::Get().MainCamera();
    if (!camera) return {};
    return camera->WorldToScreenPoint(table);
}

bool SdlBackend::WaitForRefresh() {
    bool running = true;
    SDL_Event event;
    for (;;) {
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now >= lastFrame_ + refreshPeriod_) break;
        const Uint64 left = lastFrame_ + refreshPeriod_ - now;
        const int ms = static_cast<int>(left * 1000 / SDL_GetPerformanceFrequency());
        if (ms <= 0) break;
        // Events that come meanwhile are handled at once; they are drawn at the refresh.
        if (SDL_WaitEventTimeout(&event, ms)) {
            running = HandleEvent(event);
            if (!running) return false;
        }
    }
    while (running && SDL_PollEvent(&event)) running = HandleEvent(event);
    return running;
}

void SdlBackend::Run() {
    Runtime& rt = Runtime::Get();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    lastFrame_ = SDL_GetPerformanceCounter();
    Uint64 last = lastFrame_;
    bool running = true;
    while (running) {
        // Moving things and pending routines need a frame at every refresh; otherwise the loop
        // sleeps until an event, the clock's next second or the time to close the sound.
        const bool busy = rt.animations().Count() > 0 || rt.routineCount() > 0;
        bool fromHidden = false;
        if (busy) {
            running = WaitForRefresh();
        } else {
            std::int64_t timeout = -1;
            if (rt.timeScale() > 0 && !hidden_ && !rt.applicationPaused()) {
                const double t = rt.scaledTime();
                timeout =
                    static_cast<std::int64_t>((std::floor(t) + 1 - t) * 1000 / rt.timeScale()) + 1;
            }
            if (const float within = rt.frameWantedWithin(); within >= 0) {
                // The game waits for a result from a worker thread: wake to collect it.
                const std::int64_t wanted = static_cast<std::int64_t>(within * 1000) + 1;
                timeout = timeout < 0 ? wanted : std::min(timeout, wanted);
            }
            auto* audio = dynamic_cast<SdlAudioOutput*>(&rt.audio());
            if (audio && audio->open()) {
                const std::int64_t untilClose =
                    std::max<std::int64_t>(1, static_cast<std::int64_t>(audio->closeAt()) -
                                                  static_cast<std::int64_t>(SDL_GetTicks64()));
                timeout = timeout < 0 ? untilClose : std::min(timeout, untilClose);
            }
            fromHidden = hidden_;
            // Drawing leaves freed pictures in the heaps (the solver's threads' too); before a
            // sleep after drawing a quarter of the window's worth they are handed back, so that
            // an idle table holds only what it shows (the clock's seconds alone seldom trim).
            if (drawnSinceTrim_ * 4 >= static_cast<long>(rt.screenWidth()) * rt.screenHeight()) {
                malloc_trim(0);
                drawnSinceTrim_ = 0;
            }
            if (frameLog_) std::fflush(frameLog_);
            SDL_Event event;
            const bool woken = timeout < 0
                                   ? SDL_WaitEvent(&event) != 0
                                   : SDL_WaitEventTimeout(&event, static_cast<int>(timeout)) != 0;
            if (woken) {
                // The time spent waiting passes before the event acts, so that what it starts
                // (the flights of a stock deal) moves from the next frame on instead of leaping
                // to its end over the whole wait.
                const Uint64 wokenAt = SDL_GetPerformanceCounter();
                const double waited = static_cast<double>(wokenAt - last) / frequency;
                rt.Frame(static_cast<float>(fromHidden ? 0 : std::min(2.0, waited)));
                last = wokenAt;
                fromHidden = false;
                running = HandleEvent(event);
            }
            // Input is drawn at most once a refresh: what comes meanwhile is taken together.
            if (running) running = WaitForRefresh();
            if (audio) audio->CloseIfSilent(SDL_GetTicks64());
        }
        if (!running) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        double elapsed = static_cast<double>(now - last) / frequency;
        // Long waits are cut short for the animations; the time spent hidden does not count
        // (the application was paused, and its clock stood still).
        elapsed = fromHidden ? 0 : std::min(2.0, elapsed);
        last = now;
        lastFrame_ = now;
        rt.Frame(static_cast<float>(elapsed));
        ShowTitle();
        if (rt.quitRequested()) running = false;
        if (!running) break;
        // Input that changed nothing draws nothing.
        if (!hidden_ &&
            (busy || rt.scene().changeCount() != drawnChanges_ || rt.animations().Count() > 0))
            Render();
    }
    if (!quitDelivered_) {
        quitDelivered_ = true;
        rt.ApplicationQuit();
    }
}

bool SdlBackend::ScriptedFrame(float dt) {
    Runtime& rt = Runtime::Get();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (!HandleEvent(event)) return false;
    rt.Frame(dt);
    ShowTitle();
    Render();
    return !rt.quitRequested();
}

std::uint32_t SdlBackend::PixelAt(int x, int y) {
    if (present_) present_->WaitUntilRead();
    sceneRenderer_->Draw(Runtime::Get());
    SDL_RenderFlush(renderer_);
    Uint32 pixel = 0;
    const SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SDL_RenderPresent(renderer_);
    PresentWhole();
    return pixel;
}

bool SdlBackend::Screenshot(const std::string& path, std::string& error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (present_) present_->WaitUntilRead();
    sceneRenderer_->Draw(Runtime::Get());
    SDL_RenderFlush(renderer_);
    std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) !=
        0) {
        error = SDL_GetError();
        return false;
    }
    SDL_RenderPresent(renderer_);
    PresentWhole();
    for (Uint32& p : pixels) p |= 0xFF000000u;  // the screen is opaque
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, w, h, w * 4);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace platform::sdl
