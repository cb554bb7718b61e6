// SPDX-License-Identifier: GPL-3.0-or-later
// spider-patience for the browser build. In a page it starts the web front end
// (platform/web/web_backend), which runs the frame loop from the browser's animation frames.
// Under node it is the headless program with the script mode, exactly as the desktop
// program's --headless --script, so that the tests can hold the two to the same dumps and the
// same files.
#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "app/script_player.h"
#include "game/deals/deal_number.h"
#include "game/game.h"
#include "game/scene/table_scene.h"
#include "platform/camera.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/game_object.h"
#include "platform/headless/headless_backend.h"
#include "platform/hit_test.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/text_forms.h"
#include "platform/web/web_backend.h"
#include "ui/deal_entry.h"
#include "ui/window_focus.h"

namespace {

// clang-format off
// (the formatter does not know JavaScript inside these)
EM_JS(int, InPage, (), { return typeof window !== "undefined" ? 1 : 0; });
// clang-format on

int Fail(const std::string& message) {
    std::fprintf(stderr, "spider-patience: %s\n", message.c_str());
    return 2;
}

// The headless script mode: --data-dir DIR, --seed N, --deal N, --window WxH, --script FILE.
int RunHeadless(int argc, char** argv) {
    int width = 1280, height = 720;
    std::string script;
    std::optional<std::uint64_t> seed;
    std::optional<std::uint32_t> deal;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--headless") continue;
        if (!hasValue) return Fail("\"" + arg + "\" needs a value");
        const std::string value = argv[++i];
        if (arg == "--data-dir") {
            platform::Files::SetPersistentDataPath(value);
        } else if (arg == "--seed") {
            int n = 0;
            if (!platform::TryParseInt(value, n) || n < 0)
                return Fail("--seed needs a number from 0");
            seed = static_cast<std::uint64_t>(n);
        } else if (arg == "--deal") {
            std::uint32_t number = 0;
            if (!DealNumber::Parse(value, number)) return Fail("--deal needs a number");
            deal = number;
        } else if (arg == "--window") {
            const size_t x = value.find('x');
            if (x == std::string::npos || !platform::TryParseInt(value.substr(0, x), width) ||
                !platform::TryParseInt(value.substr(x + 1), height))
                return Fail("bad window size \"" + value + "\"");
        } else if (arg == "--script") {
            script = value;
        } else {
            return Fail("unknown option \"" + arg + "\"");
        }
    }
    std::string error;
    if (!platform::Files::PrepareDataDirectory(platform::Files::PersistentDataPath(), error))
        return Fail(error);
    if (seed) platform::Random::Seed(*seed);
    platform::headless::HeadlessBackend backend(width, height, 160);
    DealNumber::Requested() = deal;
    platform::Runtime::Get().LoadScene(table_scene::Build);
    app::HeadlessDriver driver;
    if (script.empty() || script == "-")
        return app::PlayScript(std::cin, driver, std::cout, std::cerr);
    std::ifstream file(script);
    if (!file) return Fail("cannot read the script \"" + script + "\"");
    return app::PlayScript(file, driver, std::cout, std::cerr);
}

}  // namespace

// The page's read-only hooks (web/page.js, window.spiderPatience).
extern "C" {

// The state of the game as the script mode's "dump" prints it.
EMSCRIPTEN_KEEPALIVE const char* spider_dump() {
    static std::string text;
    text = app::DumpState();
    return text.c_str();
}

// The output pixel (lower-left origin) where the table point is seen, as two doubles at out.
EMSCRIPTEN_KEEPALIVE void spider_point_of(double x, double y, double* out) {
    const platform::Camera* camera = platform::Runtime::Get().MainCamera();
    const platform::Vector2 p =
        camera ? camera->WorldToScreenPoint({static_cast<float>(x), static_cast<float>(y), 0})
               : platform::Vector2{};
    out[0] = p.x;
    out[1] = p.y;
}

// The output pixel of the centre of the first active object of that name that a press at its
// centre reaches (shown, not covered); false when there is none.
EMSCRIPTEN_KEEPALIVE int spider_point_of_object(const char* name, double* out) {
    platform::Runtime& rt = platform::Runtime::Get();
    const platform::Camera* camera = rt.MainCamera();
    if (!camera) return 0;
    for (platform::GameObject* o : rt.scene().Objects()) {
        if (o->name() != name || !o->activeInHierarchy()) continue;
        const platform::Vector2 p = camera->WorldToScreenPoint(o->position());
        if (rt.HitAtScreen(p).object != o) continue;
        out[0] = p.x;
        out[1] = p.y;
        return 1;
    }
    return 0;
}

// The text shown by the first active object of that name ("" when there is none), for tests
// that read what a window says.
EMSCRIPTEN_KEEPALIVE const char* spider_text_of(const char* name) {
    static std::string text;
    text.clear();
    for (platform::GameObject* o : platform::Runtime::Get().scene().Objects()) {
        if (o->name() != name || !o->activeInHierarchy()) continue;
        if (const auto* label = o->GetComponent<platform::TextLabel>()) {
            text = label->text;
            break;
        }
    }
    return text.c_str();
}

// What a press at that output pixel (lower-left origin) reaches: "button:Name", "blocker:Name",
// "object:Name", or "" for nothing; for tests that measure how far a control reacts.
EMSCRIPTEN_KEEPALIVE const char* spider_object_at(double x, double y) {
    static std::string text;
    const platform::Hit hit =
        platform::Runtime::Get().HitAtScreen({static_cast<float>(x), static_cast<float>(y)});
    text.clear();
    if (!hit.object) return text.c_str();
    text = hit.kind == platform::Hit::Kind::Button    ? "button:"
           : hit.kind == platform::Hit::Kind::Blocker ? "blocker:"
                                                      : "object:";
    text += hit.object->name();
    return text.c_str();
}

// The next new game deals this deal number (the page's ?deal=N, as the desktop's --deal N);
// false for text that is no deal number.
EMSCRIPTEN_KEEPALIVE int spider_request_deal(const char* text) {
    std::uint32_t number = 0;
    if (!DealNumber::Parse(text, number)) return 0;
    DealNumber::Requested() = number;
    return 1;
}

// The page pixels (upper-left origin, output pixels) of the deal-number box while the variant
// choice window is the one in front, as x, y, width, height at out; false otherwise. The page
// lays its own number field over it, so that a phone's number keyboard can type the deal.
EMSCRIPTEN_KEEPALIVE int spider_deal_box(double* out) {
    platform::Runtime& rt = platform::Runtime::Get();
    const platform::Camera* camera = rt.MainCamera();
    platform::GameObject* box = DealEntry::ShownBox();
    if (!camera || !box || box->parent() == nullptr) return 0;
    if (WindowFocus::FrontWindow() != box->parent()) return 0;
    const auto* image = box->GetComponent<platform::Image>();
    if (!image) return 0;
    const platform::Vector3 centre = box->position();
    const platform::Vector3 scale = box->lossyScale();
    const float hw = image->size.x * scale.x / 2, hh = image->size.y * scale.y / 2;
    const platform::Vector2 a = camera->WorldToScreenPoint({centre.x - hw, centre.y + hh, 0});
    const platform::Vector2 b = camera->WorldToScreenPoint({centre.x + hw, centre.y - hh, 0});
    out[0] = a.x;
    out[1] = rt.screenHeight() - a.y;
    out[2] = b.x - a.x;
    out[3] = a.y - b.y;
    return 1;
}

// The deal number typed in the page's number field; false (the entry kept) for text that is
// no deal number.
EMSCRIPTEN_KEEPALIVE int spider_type_deal(const char* text) {
    return DealEntry::Type(text) ? 1 : 0;
}

}  // extern "C"

int main(int argc, char** argv) {
    // The game lives on after main returns: the page's frames run it.
    Game::Create();
    const bool inPage = InPage() != 0;
    if (!inPage) return RunHeadless(argc, argv);
    platform::web::StartPage(table_scene::Build);
    return 0;
}
