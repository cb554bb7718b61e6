// SPDX-License-Identifier: GPL-3.0-or-later
// platform/sdl/x11_present: puts a software-drawn window on a local X server through shared
// memory without waiting for the server. SDL's own window surface ends every update with a
// round trip (it waits until the server has read the pixels); here each frame's rectangles go
// out with a note asked for when they are read, and only the next frame waits, and only when
// the server has not read them by then (it nearly always has: a frame later is 16 ms later).
#pragma once

#include <SDL_rect.h>
#include <SDL_surface.h>

#include <memory>

struct SDL_Window;

namespace platform::sdl {

class X11Present {
  public:
    // Shared pixels of the window's size for the window; null when the window is not on a
    // local X server with shared memory, or its pixels are not 32 bits of red, green and blue
    // (SDL's own surface is used then).
    static std::unique_ptr<X11Present> For(SDL_Window* window, int width, int height);
    ~X11Present();
    X11Present(const X11Present&) = delete;
    X11Present& operator=(const X11Present&) = delete;

    // What is drawn into: the shared pixels.
    SDL_Surface* surface() const { return surface_; }
    // Waits until the server has read the last rectangles put, before the surface is drawn
    // into again; at once when it has. True when it had to wait (a round trip to the server).
    bool WaitUntilRead();
    // Puts the rectangles of the surface into the window and sends them off, without waiting.
    void Put(const SDL_Rect* rects, int count);

  private:
    struct X;  // the X server's objects (kept out of this header: Xlib's macros)
    explicit X11Present(std::unique_ptr<X> x, SDL_Surface* surface);
    std::unique_ptr<X> x_;
    SDL_Surface* surface_;
};

}  // namespace platform::sdl
