// spider-patience: the program. Until the desktop front end exists it runs the headless
// runtime and says so.
#include <cstdio>
#include <cstring>

#include "platform/headless/headless_backend.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("spider-patience %s\n", SPIDER_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: spider-patience [--version] [--help]\n");
            return 0;
        }
        std::fprintf(stderr, "spider-patience: unknown option %s\n", argv[i]);
        return 2;
    }
    std::printf("spider-patience %s: the desktop window is not built yet; ran the headless runtime for one second.\n",
                SPIDER_VERSION);
    platform::headless::HeadlessBackend backend;
    backend.RunSeconds(1.f);
    return 0;
}
