// SPDX-License-Identifier: GPL-3.0-or-later
// cards/suits: the suits' numbers and names and the ranks' letters, as the card records, the
// card templates and the log lines use them. (The looks and the solver, layers of their own,
// name the faces and suits in their own code.)
#pragma once

#include <string>

namespace suits {

// Suit numbers of PlayingCard::Color().
inline constexpr int Trefl = 1;  // clubs
inline constexpr int Karo = 2;   // diamonds
inline constexpr int Kier = 3;   // hearts
inline constexpr int Pik = 4;    // spades

// The suit's name ("Trefl", "Karo", "Kier", "Pik"); "Inny" for any other number.
inline const char* Name(int suit) {
    switch (suit) {
        case Trefl:
            return "Trefl";
        case Karo:
            return "Karo";
        case Kier:
            return "Kier";
        case Pik:
            return "Pik";
        default:
            return "Inny";
    }
}

// The rank's letter in a face's name, Ace (1) to King (13): "A", "2" ... "10", "J", "D", "K".
inline const char* FaceRank(int rank) {
    static const char* const ranks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                        "8", "9", "10", "J", "D", "K"};
    return rank >= 1 && rank <= 13 ? ranks[rank - 1] : "";
}

// The template name of a face, such as "KierA" or "PikD".
inline std::string FaceName(int suit, int rank) {
    return std::string(Name(suit)) + FaceRank(rank);
}

}  // namespace suits
