// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/solver_bridge.h"

#include <algorithm>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/general.h"
#include "hints/hint.h"

namespace solver_bridge {

namespace {

// The k-th card of stock group g as the stock keeps it, or null.
PlayingCard* StockCard(int g, int k) {
    // Groups follow each other ten cards at a time from index 54: group 0 is 54 to 63, group 4 is
    // 94 to 103. A shorter card list gives null.
    const std::size_t index = static_cast<std::size_t>(54 + 10 * g + k);
    return index < General::Cards.size() ? General::Cards[index] : nullptr;
}

bool RealCard(const PlayingCard* card) {
    return card && card->Value() >= 1 && card->Value() <= 13 && card->Color() >= 1 &&
           card->Color() <= 4;
}

}  // namespace

// Any part that cannot be read makes the whole result nullopt, so a caller never gets a partly
// filled position.
std::optional<solver::Position> PositionFromTable() {
    if (General::Cards.empty()) return std::nullopt;
    solver::Position p;
    for (int c = 0; c < solver::Position::Columns; ++c) {
        std::vector<const PlayingCard*> column;
        const PlayingCard* card = General::Board[static_cast<std::size_t>(c)];
        // The walk starts at the card in Board and follows `before` until a value below 1, the
        // placeholder. The step limit ends a chain that loops back on itself.
        for (int steps = 0; card && card->Value() >= 1; ++steps) {
            if (steps > PlayingCard::MaxChainLength || !RealCard(card) || card->IsGather ||
                card->IsAdditionalCard)
                return std::nullopt;
            column.push_back(card);
            card = card->before;
        }
        if (!card) return std::nullopt;  // the chain does not end at the placeholder
        // Push builds a column from the placeholder outwards, the reverse of the walk.
        std::reverse(column.begin(), column.end());
        for (const PlayingCard* x : column)
            if (!p.Push(c, solver::MakeCard(x->Color(), x->Value()), x->Visible()))
                return std::nullopt;
    }
    // licz is the index of the last group still in the stock: 4 reads five groups, -1 reads none.
    for (int g = 0; g <= AddCards::licz && g < solver::Position::MaxStockGroups; ++g) {
        std::array<solver::Card, solver::Position::StockGroupSize> group{};
        for (int k = 0; k < solver::Position::StockGroupSize; ++k) {
            const PlayingCard* card = StockCard(g, k);
            if (!RealCard(card) || !card->IsAdditionalCard) return std::nullopt;
            group[static_cast<std::size_t>(k)] = solver::MakeCard(card->Color(), card->Value());
        }
        p.PushStockGroup(group);
    }
    // The removed suits, from the Kings lying on the piles.
    int removed = 0;
    // One King stands for each removed suit. They are added in the order of General::Cards, which
    // need not be the order of completion; fewer Kings than GatherCounter makes the table
    // unreadable.
    for (const PlayingCard* card : General::Cards)
        if (card->IsGather && card->Value() == 13 && removed < PlayingCard::GatherCounter) {
            p.AddRemovedSuit(card->Color());
            ++removed;
        }
    if (removed != PlayingCard::GatherCounter) return std::nullopt;
    return p;
}

bool PlayMove(const solver::Move& move) {
    if (move.IsDeal()) {
        if (!AddCards::AvailableCards() || !AddCards::NextStockCard()) return false;
        // As a press on the stock does.
        General::ChosenCard_Deselect();
        Hint::Deselect();
        const int before = AddCards::licz;
        AddCards::MoveAdditionalCards();
        // The deal counts as played only if it used up exactly one stock group.
        return AddCards::licz == before - 1;
    }
    if (move.from >= 10 || move.to >= 10) return false;
    PlayingCard* s = General::Board[move.from];
    PlayingCard* t = General::Board[move.to];
    // A value below 1 in the source is an empty column's placeholder, with nothing to move; as a
    // target it is allowed.
    if (!s || !t || s->Value() < 1) return false;
    General::ChosenCard_Deselect();
    // Only the end card is handed over, not a number of cards; ReplayThroughGame finds any
    // difference by comparing tables afterwards.
    return s->TryMove(t);
}

// Plays each move twice, on the solver's position and on the real table, and stops at the first
// disagreement. Moves already played stay on the table.
ReplayResult ReplayThroughGame(const std::vector<solver::Move>& moves) {
    ReplayResult result;
    std::optional<solver::Position> expected = PositionFromTable();
    if (!expected) {
        result.error = "the table holds no game the solver can read";
        return result;
    }
    for (const solver::Move& m : moves) {
        const std::string step =
            "move " + std::to_string(result.played + 1) + " (" + solver::MoveText(m) + ")";
        // True only when the table was won before the first move, since a win during the replay
        // leaves the loop below.
        if (expected->Won()) {
            result.error = step + " comes after the win";
            return result;
        }
        // The solver's check comes first, so a move it rejects never touches the table.
        if (!expected->Apply(m)) {
            result.error = step + " is not legal for the solver";
            return result;
        }
        if (!PlayMove(m)) {
            result.error = step + " was refused by the game";
            return result;
        }
        ++result.played;
        if (expected->Won()) break;
        const std::optional<solver::Position> table = PositionFromTable();
        if (!table || !(*table == *expected)) {
            result.error = step + " left a table other than the solver expects:\n" +
                           (table ? table->Text() : std::string("(unreadable)")) + "expected:\n" +
                           expected->Text();
            return result;
        }
    }
    // The game itself decides the win. If it comes at move 38 of 40, played is 38, the error names
    // the moves left over and won becomes false.
    result.won = PlayingCard::AllCardsGather();
    if (!result.won && result.error.empty()) result.error = "the moves end without a win";
    if (result.won && result.played != moves.size()) result.error = "moves left after the win";
    result.won = result.won && result.played == moves.size();
    return result;
}

}  // namespace solver_bridge
