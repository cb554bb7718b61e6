#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <cairo.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <vector>

#include "platform/camera.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_audio.h"

namespace platform::sdl {

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() {
    sceneRenderer_.reset();
    Runtime::Get().SetAudio(nullptr);  // closes the mixer before SDL goes
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool SdlBackend::Open(const WindowOptions& options, std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The software renderer draws into the window's own framebuffer, without any GL driver.
    if (!options.accelerated) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the display: ") + SDL_GetError();
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 480, 270);
    if (options.accelerated) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    sceneRenderer_ = std::make_unique<SceneRenderer>(renderer_);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    Runtime& rt = Runtime::Get();
    rt.Reset();
    rt.SetAudio(std::make_unique<SdlAudioOutput>());
    UpdateScreenSize();
    return true;
}

void SdlBackend::UpdateScreenSize() {
    int outW = 0, outH = 0, winW = 0, winH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    SDL_GetWindowSize(window_, &winW, &winH);
    pointScale_ = winW > 0 ? static_cast<float>(outW) / static_cast<float>(winW) : 1;
    float dpi = 96;
    const int display = SDL_GetWindowDisplayIndex(window_);
    float ddpi = 0;
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) dpi = ddpi;
    Runtime::Get().SetScreen(outW, outH, dpi * pointScale_);
}

bool SdlBackend::HandleEvent(const SDL_Event& e) {
    Runtime& rt = Runtime::Get();
    auto toScreen = [&](float x, float y) {
        return Vector2{x * pointScale_, static_cast<float>(rt.screenHeight()) - y * pointScale_};
    };
    switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_MOUSEBUTTONDOWN:
            // A press means the window is in front again, should its window manager not say so.
            if (rt.applicationPaused()) rt.ApplicationPause(false);
            if (e.button.button == SDL_BUTTON_LEFT)
                rt.QueuePointerDown(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            rt.QueuePointerMove(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                rt.QueuePointerMove(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                rt.QueuePointerUp();
            }
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) rt.QueueKeyUp(Key::Escape);
            if (e.key.keysym.sym == SDLK_F11) {
                const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED: UpdateScreenSize(); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    if (!rt.applicationPaused()) rt.ApplicationPause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (rt.applicationPaused()) rt.ApplicationPause(false);
                    break;
                case SDL_WINDOWEVENT_EXPOSED: drawnChanges_ = ~0ull; break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: rt.ApplicationPause(true); break;
        case SDL_APP_DIDENTERFOREGROUND: rt.ApplicationPause(false); break;
        case SDL_APP_TERMINATING: return false;
        default: break;
    }
    return true;
}

void SdlBackend::Render() {
    sceneRenderer_->Draw(Runtime::Get());
    SDL_RenderPresent(renderer_);
    if (!firstFrameReported_ && std::getenv("SPIDER_REPORT_FIRST_FRAME")) {
        // For the measurements: the wall clock at the first frame on the screen.
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::fprintf(stderr, "first-frame %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    }
    firstFrameReported_ = true;
    drawnChanges_ = Runtime::Get().scene().changeCount();
}

Vector2 SdlBackend::ScreenPointOf(const Vector3& table) const {
    const Camera* camera = Runtime::Get().MainCamera();
    if (!camera) return {};
    return camera->WorldToScreenPoint(table);
}

void SdlBackend::Run() {
    Runtime& rt = Runtime::Get();
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true;
    while (running) {
        // Moving things and pending routines need frames; otherwise sleep until an event, or
        // until the next second of the running clock.
        const bool busy = rt.animations().Count() > 0 || rt.pointerHeld() || rt.routineCount() > 0;
        SDL_Event event;
        bool clockTick = false;  // woken by the clock alone: only label texts can change
        if (busy) {
            while (running && SDL_PollEvent(&event)) running = HandleEvent(event);
        } else {
            int timeout = -1;
            if (rt.timeScale() > 0) {
                const double t = rt.scaledTime();
                timeout = static_cast<int>((std::floor(t) + 1 - t) * 1000 / rt.timeScale()) + 1;
            }
            if (timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout)) {
                // The time spent waiting passes before the event acts, so that what it starts
                // (the flights of a stock deal) moves from the next frame on instead of leaping
                // to its end over the whole wait.
                const Uint64 woken = SDL_GetPerformanceCounter();
                rt.Frame(static_cast<float>(std::min(2.0, static_cast<double>(woken - last) / frequency)));
                last = woken;
                running = HandleEvent(event);
                while (running && SDL_PollEvent(&event)) running = HandleEvent(event);
            } else {
                clockTick = true;
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>(std::min(2.0, static_cast<double>(now - last) / frequency));
        last = now;
        rt.Frame(dt);
        if (rt.quitRequested()) running = false;
        if (!running) break;
        if (clockTick && rt.scene().changeCount() != drawnChanges_ && software_ &&
            sceneRenderer_->DrawChangedTexts(rt)) {
            // The software renderer keeps its pixels between frames: redraw the clock only.
            SDL_RenderPresent(renderer_);
            drawnChanges_ = rt.scene().changeCount();
        } else if (rt.scene().changeCount() != drawnChanges_ || busy) {
            const Uint64 before = SDL_GetPerformanceCounter();
            Render();
            // The software renderer has no vsync: keep to about 60 frames a second.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - before) / frequency;
            if (busy && spent < 1.0 / 60) {
                SDL_RendererInfo info;
                if (SDL_GetRendererInfo(renderer_, &info) == 0 && !(info.flags & SDL_RENDERER_PRESENTVSYNC))
                    SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
            }
        }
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
    Render();
    return !rt.quitRequested();
}

std::uint32_t SdlBackend::PixelAt(int x, int y) {
    sceneRenderer_->Draw(Runtime::Get());
    Uint32 pixel = 0;
    const SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SDL_RenderPresent(renderer_);
    return pixel;
}

bool SdlBackend::Screenshot(const std::string& path, std::string& error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    sceneRenderer_->Draw(Runtime::Get());
    std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_RenderPresent(renderer_);
    for (Uint32& p : pixels) p |= 0xFF000000u;  // the screen is opaque
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                   CAIRO_FORMAT_ARGB32, w, h, w * 4);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace platform::sdl
