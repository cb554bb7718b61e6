// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/deals/game_identity.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>

#include "game/game.h"

// Holds, makes and checks the text that identifies a game. Current lives in the game object; Make
// only returns a new text, so the caller has to store it. Its generator is seeded at the first
// call and reused afterwards.
std::string& GameIdentity::Current() {
    return Game::Current().gameIdentity.Current;
}

std::string GameIdentity::Make() {
    // The system's randomness, mixed with the clock in case it gives the same numbers twice.
    static std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{
            device(), device(), device(), device(),
            static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
        return std::mt19937_64(seed);
    }();
    const std::uint64_t high = generator();
    const std::uint64_t low =
        generator() ^
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // Two numbers padded to 16 digits each, plus the closing null, fill exactly 33 characters.
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(high),
                  static_cast<unsigned long long>(low));
    return text;
}

bool GameIdentity::IsValid(const std::string& text) {
    // The limit of 64 is wider than the 32 digits that Make writes.
    if (text.empty() || text.size() > 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              c == '-'))
            return false;
    return true;
}
