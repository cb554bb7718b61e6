// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: a bare SDL program that opens a window of the game's default
// size (or BARE_WINDOW_SIZE, such as 1920x1080), clears it once and presents it, the way the
// game draws (software renderer). With
// SPIDER_REPORT_FIRST_FRAME set it prints the wall clock at that first frame, as the game
// does; then it waits until it is closed.
#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

int main(int, char**) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    int w = 1280, h = 720;
    if (const char* size = std::getenv("BARE_WINDOW_SIZE")) {
        char* end = nullptr;
        const long sw = std::strtol(size, &end, 10);
        const long sh = *end == 'x' ? std::strtol(end + 1, &end, 10) : 0;
        if (*end == '\0' && sw > 0 && sh > 0 && sw <= 16384 && sh <= 16384) {
            w = static_cast<int>(sw);
            h = static_cast<int>(sh);
        }
    }
    SDL_Window* window = SDL_CreateWindow("Bare window", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (std::getenv("SPIDER_REPORT_FIRST_FRAME")) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::fprintf(stderr, "first-frame %lld\n",
                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stderr);
    }
    if (std::getenv("BARE_WINDOW_EXIT")) return 0;
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
