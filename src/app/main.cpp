// SPDX-License-Identifier: GPL-3.0-or-later
// spider-patience: the program. Parses the command line, picks the backend (a window, or the
// headless runtime), builds the table scene and runs it.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "ads/banner_strip.h"
#include "app/script_player.h"
#include "game/deals/deal_number.h"
#include "game/game.h"
#include "game/scene/table_scene.h"
#include "platform/file_writer.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sdl/error_box.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/text_forms.h"
#include "save/data_file.h"
#include "save/preferences.h"
#include "scoring/game_record_writer.h"

namespace {

// Takes the program from its command line to a running table. main creates the Game, lets Parse
// fill an Options, claims the data folder, and then steps a headless backend or opens a window.
// Both ways put the requested deal in place before the scene is loaded, and both can hand control
// to a script through a FrameDriver. ClaimDataFolder follows the same convention as Parse: -1
// means go on, and a code from 0 up is returned by main at once.
const char* kUsage =
    "usage: spider-patience [options]\n"
    "  --data-dir DIR   keep game.xml, settings.xml, statistics.xml and Logs/ in DIR\n"
    "                   (default: $XDG_DATA_HOME/spider-patience or "
    "~/.local/share/spider-patience)\n"
    "  --window WxH     window size in screen points (default 1280x720)\n"
    "  --fullscreen     start in full screen (F11 switches)\n"
    "  --accelerated    draw with the GPU (default: the software renderer)\n"
    "  --software       draw with the software renderer (the default)\n"
    "  --seed N         seed the shuffle, so that a deal can be replayed\n"
    "  --deal N         the next new game deals deal number N (0 to 4294967295)\n"
    "  --headless       run without a window (until SIGTERM, or through a script)\n"
    "  --script FILE    play the commands of FILE (- for standard input)\n"
    "  --banner-placeholder  draw the banner's place where no banner service is (tests, pictures)\n"
    "  --help           show this text\n"
    "  --version        show the version\n";

// What Parse collects; the defaults are those of a run without arguments. main applies the values
// later, in the order the start-up needs.
struct Options {
    std::string dataDir;
    int width = 1280, height = 720;
    bool fullscreen = false, accelerated = false, headless = false;
    bool sizeGiven = false;  // --window: the kept window size and place are not used
    bool seeded = false;
    std::uint64_t seed = 0;
    // Empty without --deal, which is not the same as asking for deal number 0.
    std::optional<std::uint32_t> deal;
    std::string script;
};

// Code 2 stands for a bad command line or an unreadable script; a start that is refused for other
// reasons gives 1.
int Fail(const std::string& message) {
    std::fprintf(stderr, "spider-patience: %s (try --help)\n", message.c_str());
    return 2;
}

// Returns -1 when the program should go on, otherwise its exit code.
int Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i on to it, so that the loop
        // does not read it again as an option. It is false at the end of the list. The text is not
        // looked at: "--data-dir --headless" names a folder called "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("spider-patience %s\n", SPIDER_VERSION);
            return 0;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return Fail("--data-dir needs a directory");
        } else if (arg == "--window") {
            if (!value(v)) return Fail("--window needs a size such as 1280x720");
            const size_t x = v.find('x');
            int w = 0, h = 0;
            // The first 'x' splits the text, so "1280x720" gives 1280 and 720. Both sides must be
            // whole numbers within the limits: "300x720" is refused because its width is below
            // 320.
            if (x == std::string::npos || !platform::TryParseInt(v.substr(0, x), w) ||
                !platform::TryParseInt(v.substr(x + 1), h) || w < 320 || h < 180 || w > 16384 ||
                h > 16384)
                return Fail("bad window size \"" + v + "\"");
            o.width = w;
            o.height = h;
            o.sizeGiven = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--software") {
            o.accelerated = false;
        } else if (arg == "--accelerated") {
            o.accelerated = true;
        } else if (arg == "--seed") {
            int seed = 0;
            // The text is read as an int, so the largest seed is the largest int, although the
            // field is wider. Seed 0 is valid, which is why seeded is kept apart from the number.
            if (!value(v) || !platform::TryParseInt(v, seed) || seed < 0)
                return Fail("--seed needs a number from 0");
            o.seeded = true;
            o.seed = static_cast<std::uint64_t>(seed);
        } else if (arg == "--deal") {
            std::uint32_t number = 0;
            if (!value(v) || !DealNumber::Parse(v, number))
                return Fail("--deal needs a number from 0 to 4294967295");
            o.deal = number;
        } else if (arg == "--banner-placeholder") {
            BannerStrip::DrawPlaceholder() = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--script") {
            // A single "-" passes as ordinary text here; RunScript gives it its meaning.
            if (!value(o.script) || o.script.empty()) return Fail("--script needs a file");
        } else {
            return Fail("unknown option \"" + arg + "\"");
        }
    }
    return -1;
}

// The signal handler only sets this flag. The headless loop polls it and does the quitting outside
// the handler, where ordinary calls are allowed.
std::atomic<bool> stopRequested{false};
void OnSignal(int) {
    stopRequested = true;
}

int RunScript(const std::string& path, app::FrameDriver& driver) {
    if (path == "-") return app::PlayScript(std::cin, driver, std::cout, std::cerr);
    std::ifstream file(path);
    if (!file) return Fail("cannot read the script \"" + path + "\"");
    return app::PlayScript(file, driver, std::cout, std::cerr);
}

// Lets a script step the window's backend frame by frame. It holds only a reference, so the
// backend must outlive it.
class WindowDriver : public app::FrameDriver {
  public:
    explicit WindowDriver(platform::sdl::SdlBackend& backend) : backend_(backend) {}
    bool Frame(float dt) override {
        // A false frame means that the program has ended. PlayScript returns 0 for that as it does
        // for a script that ran out, so ended is what tells main not to enter the window's own
        // loop.
        if (backend_.ScriptedFrame(dt)) return true;
        platform::Runtime::Get().ApplicationQuit();
        ended = true;
        return false;
    }
    platform::Vector2 ScreenPointOf(const platform::Vector3& table) override {
        return backend_.ScreenPointOf(table);
    }
    bool Screenshot(const std::string& path, std::string& error) override {
        return backend_.Screenshot(path, error);
    }
    bool ended = false;

  private:
    platform::sdl::SdlBackend& backend_;
};

// Says why the program cannot start: on stderr, and in a message box when it has a window.
int Refuse(const std::string& message, bool window) {
    std::fprintf(stderr, "spider-patience: %s\n", message.c_str());
    if (window) platform::sdl::ShowErrorBox("Spider Patience", message);
    return 1;
}

// One program per data folder: a usable folder, locked for the life of the process. Another
// program on the same folder is refused before any file is touched.
int ClaimDataFolder(bool window) {
    // The path is read here, so a folder given with --data-dir must have been set before this
    // call.
    const std::string folder = platform::Files::PersistentDataPath();
    std::string error;
    if (!platform::Files::PrepareDataDirectory(folder, error)) return Refuse(error, window);
    switch (platform::Files::LockDataDirectory(folder, error)) {
        case platform::Files::LockStatus::Held:
            return -1;
        case platform::Files::LockStatus::HeldByAnother:
            return Refuse(error + "; close it first", window);
        case platform::Files::LockStatus::Unavailable:
            // Without the lock for certain another program may be saving there: this one runs
            // with saving off and says so on the table (a read-only folder, say).
            std::fprintf(stderr, "spider-patience: %s; %s\n", error.c_str(),
                         data_file::AnotherProgramNotice);
            data_file::TurnSavingOff(data_file::AnotherProgramNotice);
            return -1;
    }
    return -1;
}

// Lets the writers finish what is pending however main returns. Closing the history's
// database leaves every game in history.sqlite alone, its log emptied into it.
struct WriterStop {
    ~WriterStop() {
        GameRecordWriter::Stop();
        platform::FileWriter::Stop();
    }
};

// The window opens where it was left (preferences.xml), unless the command line sets it.
void KeptWindowPlace(const Options& options, platform::sdl::WindowOptions& window) {
    // Loaded even when --window is given, because the full-screen state below is still wanted.
    Preferences::Load();
    // These are the lower limits of --window. A kept size below either of them is ignored together
    // with its place, and the window then keeps the size from the options.
    if (!options.sizeGiven && Preferences::WindowWidth() >= 320 &&
        Preferences::WindowHeight() >= 180) {
        window.width = Preferences::WindowWidth();
        window.height = Preferences::WindowHeight();
        window.placed = true;
        window.x = Preferences::WindowX();
        window.y = Preferences::WindowY();
    }
    // --fullscreen wins over the kept state; without it the kept state decides, even when --window
    // set the size.
    if (!options.fullscreen) window.fullscreen = Preferences::WindowFullScreen();
}

// Keeps the window's size, place and full-screen state for the next run.
void KeepWindowPlace(platform::sdl::SdlBackend& backend) {
    const platform::sdl::WindowPlace place = backend.windowPlace();
    // The accessors give access to the stored values themselves; nothing is written until Save, so
    // it comes last.
    Preferences::WindowX() = place.x;
    Preferences::WindowY() = place.y;
    Preferences::WindowWidth() = place.width;
    Preferences::WindowHeight() = place.height;
    Preferences::WindowFullScreen() = place.fullscreen;
    Preferences::Save();
}

}  // namespace

int main(int argc, char** argv) {
    // The game first: the command line already sets some of its state (the banner's place).
    Game::Create();
    Options options;
    if (const int code = Parse(argc, argv, options); code >= 0) return code;
    // Must come before ClaimDataFolder, which prepares and locks whatever folder is set by then.
    if (!options.dataDir.empty()) platform::Files::SetPersistentDataPath(options.dataDir);
    if (const int code = ClaimDataFolder(!options.headless); code >= 0) return code;
    // Declared after the folder is claimed, so a refused start stops no writers, and before the
    // backends. Locals are destroyed in reverse order, so on the returns below the backend goes
    // first and the writers finish after it.
    WriterStop writerStop;
    if (options.seeded) platform::Random::Seed(options.seed);

    if (options.headless) {
        platform::headless::HeadlessBackend backend(options.width, options.height, 160);
        // The request is in place before the scene is loaded and the first frame runs. An empty
        // option is passed on as well.
        DealNumber::Requested() = options.deal;
        platform::Runtime::Get().LoadScene(table_scene::Build);
        app::HeadlessDriver driver;
        // A script replaces the loop below. The signal handlers are not installed for it, since
        // nothing would poll the flag they set.
        if (!options.script.empty()) return RunScript(options.script, driver);
        std::signal(SIGTERM, OnSignal);
        std::signal(SIGINT, OnSignal);
        while (!stopRequested) {
            // False means that a quit was requested and that the driver has already called
            // ApplicationQuit, so it is not called again here.
            if (!driver.Frame(platform::headless::HeadlessBackend::FrameStep)) return 0;
            // The sleep is about a sixtieth of a second, and the frame's own work comes on top of
            // it.
            usleep(16667);
        }
        // A signal ends the loop without the driver noticing, so the application is told to quit
        // here.
        platform::Runtime::Get().ApplicationQuit();
        return 0;
    }

    platform::sdl::SdlBackend backend;
    platform::sdl::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen;
    // May replace the size and the full-screen state set just above, so it comes after them and
    // before the window is opened.
    KeptWindowPlace(options, window);
    window.accelerated = options.accelerated;
    std::string error;
    if (!backend.Open(window, error)) {
        std::fprintf(stderr, "spider-patience: %s\n", error.c_str());
        return 1;
    }
    if (options.seeded) platform::Random::Seed(options.seed);  // the runtime was reset
    DealNumber::Requested() = options.deal;
    platform::Runtime::Get().LoadScene(table_scene::Build);
    if (!options.script.empty()) {
        WindowDriver driver(backend);
        const int code = RunScript(options.script, driver);
        // The script failed, the window's program ended during a frame, or the script asked to
        // quit. In other cases the script simply ran out, and the window goes on below for the
        // player.
        if (code != 0 || driver.ended || platform::Runtime::Get().quitRequested()) {
            KeepWindowPlace(backend);
            return code;
        }
    }
    backend.Run();
    KeepWindowPlace(backend);
    return 0;
}
