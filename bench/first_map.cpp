// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and prints how long it took until its first top-level window was mapped
// on the X server ("map-ms N pid P"); the program is left running for the caller to end, in a
// process group of its own (P), so that what it starts ends with it.
// The same yardstick for every program measured, whatever toolkit it draws with.
#include <X11/Xlib.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_map PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_map: no X display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid == 0) {
        close(ConnectionNumber(display));
        setsid();
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    // Twenty seconds at most: a program that never shows a window is reported as such.
    const int fd = ConnectionNumber(display);
    for (bool mapped = false; !mapped;) {
        while (!mapped && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            mapped = event.type == MapNotify;
        }
        if (mapped) break;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec - start.tv_sec > 20) {
            std::printf("map-ms none pid %d\n", static_cast<int>(pid));
            return 1;
        }
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 100);
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double ms = static_cast<double>(now.tv_sec - start.tv_sec) * 1e3 +
                      static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e6;
    std::printf("map-ms %.1f pid %d\n", ms, static_cast<int>(pid));
    return 0;
}
