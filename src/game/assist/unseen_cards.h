// SPDX-License-Identifier: GPL-3.0-or-later
// game/assist/unseen_cards: the cards not yet seen, for a player who counts cards: those lying face
// down on the table or waiting in the stock, counted by suit and rank. The panel (the U key,
// or the button in the pause window) lists the counts over the table; it never shows where an
// unseen card lies. It is closed by default, hides while a window is shown, and closes when
// pressed.
#pragma once

#include <array>

#include "platform/component.h"
#include "platform/object_handle.h"

class UnseenCards : public platform::Component {
  public:
    // Count[suit][rank]: suit 1 to 4 as the cards number them, rank 1 (Ace) to 13 (King).
    using Counts = std::array<std::array<int, 14>, 5>;

    static bool& Open();  // false: the panel is not on the table

    // The unseen cards of the game on the table (all zero with no game).
    static Counts Count();
    static int Total(const Counts& counts);
    static void Toggle();

    // Builds the panel (hidden).
    void Start() override;
    // Shows the panel while it is open and a game runs with no window in front, and keeps its
    // numbers up to date, touching the scene only on a change.
    void Update() override;

  private:
    platform::ObjectHandle panel_;
    Counts shownCounts_{};
    int shownVariant_ = -1;
    bool shown_ = false;
};
