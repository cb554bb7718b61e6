// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz entry points for the three file readers. Each input is written as the file and read
// through the real start-up of a fresh game (settings, statistics, saved game). Afterwards the
// game is either not offered for continuing, or the table it offers is consistent, and stays
// so through the undo of every step of its history.
// FUZZ_FILE selects the file: game.xml, settings.xml or statistics.xml.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/controller/table_invariants.h"
#include "game/scene/table_scene.h"
#include "history/history.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "scoring/statistics.h"
#include "testing/state_reset.h"
#include "ui/settings.h"

#ifndef FUZZ_FILE
#define FUZZ_FILE "game.xml"
#endif

namespace {

const std::string& DataDir() {
    static const std::string dir = [] {
        const std::string d = std::filesystem::temp_directory_path().string() + "/spider-fuzz-" +
                              std::to_string(getpid());
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

void Write(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

[[noreturn]] void Inconsistent(const std::string& what) {
    std::fprintf(stderr, "inconsistent state after reading %s: %s\n", FUZZ_FILE, what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testing_support::ResetProcessState();
    const std::string dir = DataDir();
    // The other two files stay from run to run, as on a player's disk; the generations of
    // set-aside files would only pile up.
    std::filesystem::remove_all(dir + "/game.xml");
    for (const char* name : {"game.xml", "settings.xml", "statistics.xml"})
        for (const char* generation :
             {".rejected", ".rejected.1", ".rejected.2", ".rejected.3", ".rejected.4"})
            std::filesystem::remove_all(dir + "/" + name + generation);
    Write(dir + "/" FUZZ_FILE, data, size);
    platform::Files::SetPersistentDataPath(dir);
    platform::Files::SetFlushToDisk(false);  // speed: nothing here needs the disk flush
    {
        platform::headless::HeadlessBackend backend;
        platform::Runtime::Get().LoadScene(table_scene::Build);
        backend.Step();
        if (General::ChosenGame() > 0) {
            if (const std::string wrong = table_invariants::Check(); !wrong.empty())
                Inconsistent(wrong);
            // Every undo step that was accepted plays back on the real table, consistently.
            for (size_t undone = 1; !History::StepsHistory().empty(); ++undone) {
                History::Back();
                if (const std::string wrong = table_invariants::Check(); !wrong.empty())
                    Inconsistent("after undo " + std::to_string(undone) + ": " + wrong);
            }
        }
        // Whatever was read, the settings in force are valid choices.
        const std::string back = PlayingCard::CardBackName();
        if (back != "Back1" && back != "Back2" && back != "Back3")
            Inconsistent("card back " + back);
        if (!Settings::_BackgroundObject()) Inconsistent("no background");
        if (!Statistics::OneSuit() || !Statistics::TwoSuits() || !Statistics::FourSuits())
            Inconsistent("no statistics");
        backend.RunSeconds(0.1f);
    }
    testing_support::ResetProcessState();
    return 0;
}
