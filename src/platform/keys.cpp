// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/keys.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace platform {

// Works on a lower-case copy and writes out only on success, so a failed call leaves the caller's
// value alone.
bool ParseKeyPress(const std::string& text, KeyPress& out) {
    std::string name = text;
    // The parameter is unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    KeyPress press;
    // Repeats until a pass strips nothing, so the order of the modifiers is free: "shift+ctrl+z"
    // loses "shift+" in the first pass and "ctrl+" in the second.
    for (bool more = true; more;) {
        more = false;
        for (auto [prefix, flag] :
             {std::pair{"ctrl+", &press.ctrl}, std::pair{"shift+", &press.shift}}) {
            const std::string p = prefix;
            // The name must be longer than the prefix, so that something is left to name the key:
            // "ctrl++" becomes "+" with ctrl set, while "ctrl+" stays whole and matches nothing.
            if (name.size() > p.size() && name.compare(0, p.size(), p) == 0) {
                *flag = true;
                name.erase(0, p.size());
                more = true;
            }
        }
    }
    static const std::pair<const char*, Key> names[] = {
        {"escape", Key::Escape}, {"f11", Key::F11},      {"f1", Key::F1},
        {"f2", Key::F2},         {"f5", Key::F5},        {"backspace", Key::Backspace},
        {"return", Key::Return}, {"enter", Key::Return}, {"space", Key::Space},
        {"tab", Key::Tab},       {"left", Key::Left},    {"right", Key::Right},
        {"up", Key::Up},         {"down", Key::Down},    {"pause", Key::Pause},
        {"?", Key::Question},    {"d", Key::D},          {"h", Key::H},
        {"n", Key::N},           {"p", Key::P},          {"q", Key::Q},
        {"y", Key::Y},           {"z", Key::Z},          {"+", Key::Plus},
        {"plus", Key::Plus},     {"-", Key::Minus},      {"minus", Key::Minus},
        {"b", Key::B},           {"u", Key::U},          {"w", Key::W},
        {"g", Key::G},           {"r", Key::R},
    };
    for (const auto& [n, key] : names) {
        if (name == n) {
            press.key = key;
            out = press;
            return true;
        }
    }
    // Only a single digit passes: "3" becomes Digit0 + 3, while "12" is refused.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        press.key = static_cast<Key>(static_cast<int>(Key::Digit0) + (name[0] - '0'));
        out = press;
        return true;
    }
    return false;
}

}  // namespace platform
