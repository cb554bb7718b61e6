// SPDX-License-Identifier: GPL-3.0-or-later
// hints: the useful moves of the current position, rebuilt after every change and shown one
// after the other; an empty list with no stock deal left ends a running game as lost.
#pragma once

#include <memory>
#include <vector>

#include "game/game.h"
#include "hints/hint_state.h"

class PlayingCard;

class Hint {
  public:
    static std::vector<HintElement>& AllElements() { return Game::Current().hint.AllElements; }
    static int& index() { return Game::Current().hint.index; }
    static bool& SomeElementActive() { return Game::Current().hint.SomeElementActive; }
    // Hint was pressed with no suggestion and no stock deal: the table says so in a short
    // line until the next change of the table.
    static bool& NoUsefulMoveShown() { return Game::Current().hint.NoUsefulMoveShown; }
    static constexpr const char* NoUsefulMoveText = "No useful move found";

    static void Refresh();
    static void Reset();
    static void CheckPosiblesMoves();
    static bool SmartMove(PlayingCard* what, PlayingCard* where);
    static bool SmartMove_SameColor(PlayingCard* what, PlayingCard* where);
    static bool SmartMove_DifferentColor(PlayingCard* what, PlayingCard* where);
    static bool SomeMoveIsPossible();
    // Some pair of columns is a suggestion now (the list itself may be older than the table).
    // A suggestion is a legal move, useful by the rule, that does not lead back to a table
    // this game's line of play has had since its deal or restart (tables left by Undo are no
    // longer on it); the next move of the win the solver knows for the table is suggested all
    // the same.
    static bool AnySuggestion();
    // Any run of one column may legally go onto another column (useful or not).
    static bool AnyLegalMove();
    // Forgets the tables of the line of play (a new game or a restart).
    static void ForgetTables();
    static void Show();
    static void Deselect();
    // The element at index, or null when index is out of the list.
    static const HintElement* GetElement(int index);
    static void ActivateElement(const HintElement* element);
    static void DeactivateElement(const HintElement* element);
};
