// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/x11_present.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <cstring>

namespace platform::sdl {

struct X11Present::X {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool attached = false;
    unsigned long lastPut = 0;  // the request number of the last rectangle put
    bool pending = false;       // put, and not known to be read yet
    ~X() {
        if (display && pending) XSync(display, False);
        if (attached) XShmDetach(display, &segment);
        if (display && attached) XSync(display, False);
        if (image) {
            image->data = nullptr;  // the shared memory is not the image's to free
            XDestroyImage(image);
        }
        if (segment.shmaddr && segment.shmaddr != reinterpret_cast<char*>(-1))
            shmdt(segment.shmaddr);
        if (gc) XFreeGC(display, gc);
    }
};

namespace {

// Set while the segment is attached: a server that cannot reach the memory answers with an
// error, which must not end the program.
bool attachFailed = false;
int NoteAttachError(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

// Shared memory works only with a server on this machine.
bool LocalDisplay(Display* display) {
    const char* name = DisplayString(display);
    return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

}  // namespace

std::unique_ptr<X11Present> X11Present::For(SDL_Window* window, int width, int height) {
    if (width < 1 || height < 1) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    auto x = std::make_unique<X>();
    x->display = info.info.x11.display;
    x->window = info.info.x11.window;
    if (!LocalDisplay(x->display) || !XShmQueryExtension(x->display)) return nullptr;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x->display, x->window, &attributes) || !attributes.visual ||
        (attributes.depth != 24 && attributes.depth != 32))
        return nullptr;
    const Visual* visual = attributes.visual;
    if (visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
        return nullptr;
    x->image = XShmCreateImage(
        x->display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, nullptr,
        &x->segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!x->image || x->image->bits_per_pixel != 32 || x->image->byte_order != LSBFirst)
        return nullptr;
    const size_t bytes =
        static_cast<size_t>(x->image->bytes_per_line) * static_cast<size_t>(height);
    // Readable and writable by this user alone; removed once both sides have let go of it.
    x->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (x->segment.shmid < 0) return nullptr;
    x->segment.shmaddr = static_cast<char*>(shmat(x->segment.shmid, nullptr, 0));
    if (x->segment.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(x->segment.shmid, IPC_RMID, nullptr);
        return nullptr;
    }
    x->segment.readOnly = False;
    x->image->data = x->segment.shmaddr;
    XSync(x->display, False);
    attachFailed = false;
    XErrorHandler before = XSetErrorHandler(NoteAttachError);
    const bool attached = XShmAttach(x->display, &x->segment) != 0;
    XSync(x->display, False);
    XSetErrorHandler(before);
    shmctl(x->segment.shmid, IPC_RMID, nullptr);
    if (!attached || attachFailed) return nullptr;
    x->attached = true;
    x->gc = XCreateGC(x->display, x->window, 0, nullptr);
    if (!x->gc) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        x->segment.shmaddr, width, height, 32, x->image->bytes_per_line,
        attributes.depth == 32 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
    if (!surface) return nullptr;
    return std::unique_ptr<X11Present>(new X11Present(std::move(x), surface));
}

X11Present::X11Present(std::unique_ptr<X> x, SDL_Surface* surface)
    : x_(std::move(x)), surface_(surface) {}

X11Present::~X11Present() {
    SDL_FreeSurface(surface_);
}

bool X11Present::WaitUntilRead() {
    if (!x_->pending) return false;
    // Every event and reply tells how far the server has got; the note sent when the pixels are
    // read is one, read by SDL's event loop meanwhile.
    const bool unread = static_cast<long>(LastKnownRequestProcessed(x_->display) - x_->lastPut) < 0;
    if (unread) XSync(x_->display, False);
    x_->pending = false;
    return unread;
}

void X11Present::Put(const SDL_Rect* rects, int count) {
    if (count <= 0) return;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        x_->lastPut = NextRequest(x_->display);
        XShmPutImage(x_->display, x_->window, x_->gc, x_->image, r.x, r.y, r.x, r.y,
                     static_cast<unsigned>(r.w), static_cast<unsigned>(r.h), True);
    }
    x_->pending = true;
    XFlush(x_->display);
}

}  // namespace platform::sdl
