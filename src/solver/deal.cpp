// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/deal.h"

#include <algorithm>
#include <random>
#include <vector>

namespace solver {

namespace {

// One draw from 0 to 200, by rejection as the game's generator draws it.
int ShuffleKey(std::mt19937& engine) {
    constexpr std::uint32_t span = 201;
    constexpr std::uint32_t limit = UINT32_MAX - (UINT32_MAX % span + 1u) % span;
    std::uint32_t draw;
    do {
        draw = static_cast<std::uint32_t>(engine());
    } while (draw > limit);
    return static_cast<int>(draw % span);
}

// The suits of the thirteen-card runs in the order the game creates its cards.
std::vector<int> CreationSuits(int suits) {
    constexpr int Kier = 3, Pik = 4, Trefl = 1, Karo = 2;
    if (suits == 1) return std::vector<int>(8, Pik);
    if (suits == 2) return {Kier, Kier, Pik, Pik, Kier, Kier, Pik, Pik};
    return {Kier, Kier, Pik, Pik, Trefl, Trefl, Karo, Karo};
}

}  // namespace

Position DealPosition(std::uint32_t number, int suits) {
    std::mt19937 engine(number);
    struct Keyed {
        Card card;
        int key;
    };
    std::vector<Keyed> deck;
    for (int suit : CreationSuits(suits))
        for (int rank = 1; rank <= 13; ++rank)
            deck.push_back({MakeCard(suit, rank), ShuffleKey(engine)});
    std::stable_sort(deck.begin(), deck.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });

    Position p;
    // Four rows of ten face down, four more face down on columns 0 to 3, then the face-up
    // cards of columns 4 to 9 and 0 to 3.
    for (int i = 0; i < 44; ++i) p.Push(i % 10, deck[static_cast<size_t>(i)].card, false);
    for (int i = 44; i < 50; ++i) p.Push(4 + (i - 44), deck[static_cast<size_t>(i)].card, true);
    for (int i = 50; i < 54; ++i) p.Push(i - 50, deck[static_cast<size_t>(i)].card, true);
    for (int g = 0; g < Position::MaxStockGroups; ++g) {
        std::array<Card, Position::StockGroupSize> group{};
        for (int k = 0; k < Position::StockGroupSize; ++k)
            group[static_cast<size_t>(k)] = deck[static_cast<size_t>(54 + 10 * g + k)].card;
        p.PushStockGroup(group);
    }
    return p;
}

}  // namespace solver
