// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/assist/solver_bridge.h"

#include <algorithm>
#include <array>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "hints/hint.h"

namespace solver_bridge {

namespace {

// The k-th card of stock group g as the stock keeps it, or null.
PlayingCard* StockCard(int g, int k) {
    // The stock starts at index 54 of the dealt cards, ten to a group: g = 2, k = 3 gives 54 + 20
    // + 3 = 77.
    const std::size_t index = static_cast<std::size_t>(54 + 10 * g + k);
    return index < General::Cards().size() ? General::Cards()[index] : nullptr;
}

// Null, placeholders (value below 1) and out-of-range suits fail here, so MakeCard gets only
// values 1 to 13 and suits 1 to 4.
bool RealCard(const PlayingCard* card) {
    return card && card->Value() >= 1 && card->Value() <= 13 && card->Color() >= 1 &&
           card->Color() <= 4;
}

}  // namespace

std::optional<solver::Position> PositionFromTable() {
    if (General::Cards().empty()) return std::nullopt;
    solver::Position p;
    // A column is read from its top down, then pushed bottom first.
    std::array<const PlayingCard*, 104> column{};
    for (int c = 0; c < solver::Position::Columns; ++c) {
        std::size_t count = 0;
        const PlayingCard* card = General::Board()[static_cast<std::size_t>(c)];
        for (int steps = 0; card && card->Value() >= 1; ++steps) {
            // The step limit ends a chain that loops back on itself, and the count check keeps the
            // write below inside the array. A gathered or stock card in a column means the table
            // is inconsistent, so no position is given.
            if (steps > PlayingCard::MaxChainLength || count == column.size() || !RealCard(card) ||
                card->IsGather || card->IsAdditionalCard)
                return std::nullopt;
            column[count++] = card;
            card = card->before;
        }
        if (!card) return std::nullopt;  // the chain does not end at the placeholder
        // A column read as 5, 6, 7 from its top is pushed as 7, 6, 5. A push the position refuses
        // makes the whole table unreadable.
        while (count > 0) {
            const PlayingCard* x = column[--count];
            if (!p.Push(c, solver::MakeCard(x->Color(), x->Value()), x->Visible()))
                return std::nullopt;
        }
    }
    // licz() is the index of the last group left, hence <=: at 1, groups 0 and 1 are pushed, and
    // below 0 none. A deal lowers it by one, so the group dealt next is pushed last.
    for (int g = 0; g <= AddCards::licz() && g < solver::Position::MaxStockGroups; ++g) {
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
    // One King stands for each removed suit, so a suit removed twice is added twice. The count
    // must match GatherCounter() exactly, or the table is rejected below.
    for (const PlayingCard* card : General::Cards())
        if (card->IsGather && card->Value() == 13 && removed < PlayingCard::GatherCounter()) {
            p.AddRemovedSuit(card->Color());
            ++removed;
        }
    if (removed != PlayingCard::GatherCounter()) return std::nullopt;
    return p;
}

std::uint64_t TableSignature() {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ General::Cards().size();
    // Each value is mixed into the running hash, so the order of the values matters as well as the
    // values themselves.
    auto eat = [&h](std::uint64_t v) {
        h = (h ^ v) * 0xff51afd7ed558ccdULL;
        h ^= h >> 32;
    };
    eat(static_cast<std::uint64_t>(AddCards::licz()) << 8 |
        static_cast<unsigned>(PlayingCard::GatherCounter()));
    if (General::Cards().empty()) return h;
    for (int c = 0; c < solver::Position::Columns; ++c) {
        // The column number goes in ahead of its cards, so the same chain in another column gives
        // another signature.
        eat(0xc0ffee + static_cast<std::uint64_t>(c));
        const PlayingCard* card = General::Board()[static_cast<std::size_t>(c)];
        // The step limit only ends the walk here; refusing a broken chain is left to
        // PositionFromTable.
        for (int steps = 0; card && steps <= PlayingCard::MaxChainLength; ++steps) {
            // The card's identity and its face: a new deal makes new cards under old numbers.
            eat(static_cast<std::uint64_t>(card->CardNumberID) << 16 |
                static_cast<std::uint64_t>(card->Color() & 15) << 12 |
                static_cast<std::uint64_t>(card->Value() & 31) << 4 |
                static_cast<std::uint64_t>(card->Visible()) << 1 | card->IsGather);
            if (card->Value() < 1) break;  // the placeholder
            card = card->before;
        }
    }
    return h;
}

bool PlayMove(const solver::Move& move) {
    if (move.IsDeal()) {
        if (!AddCards::AvailableCards() || !AddCards::NextStockCard()) return false;
        // As a press on the stock does.
        General::ChosenCard_Deselect();
        Hint::Deselect();
        // The deal is judged by its effect: it counts as played only if the groups left fell by
        // one, such as from 4 to 3.
        const int before = AddCards::licz();
        AddCards::MoveAdditionalCards();
        return AddCards::licz() == before - 1;
    }
    if (move.from >= 10 || move.to >= 10) return false;
    PlayingCard* s = General::Board()[move.from];
    PlayingCard* t = General::Board()[move.to];
    // The source must have a real card on top, while the target may be a bare placeholder, which
    // is an empty column.
    if (!s || !t || s->Value() < 1) return false;
    General::ChosenCard_Deselect();
    return s->TryMove(t);
}

ReplayResult ReplayThroughGame(const std::vector<solver::Move>& moves) {
    ReplayResult result;
    // The table is read once here; after that the solver's own Apply advances the expected
    // position, so any difference in the game's rules shows up at the move that caused it.
    std::optional<solver::Position> expected = PositionFromTable();
    if (!expected) {
        result.error = "the table holds no game the solver can read";
        return result;
    }
    for (const solver::Move& m : moves) {
        const std::string step =
            "move " + std::to_string(result.played + 1) + " (" + solver::MoveText(m) + ")";
        if (expected->Won()) {
            result.error = step + " comes after the win";
            return result;
        }
        if (!expected->Apply(m)) {
            result.error = step + " is not legal for the solver";
            return result;
        }
        if (!PlayMove(m)) {
            result.error = step + " was refused by the game";
            return result;
        }
        ++result.played;
        // A win ends the loop before the table comparison; moves still left are caught by the
        // count below.
        if (expected->Won()) break;
        const std::optional<solver::Position> table = PositionFromTable();
        if (!table || !(*table == *expected)) {
            result.error = step + " left a table other than the solver expects:\n" +
                           (table ? table->Text() : std::string("(unreadable)")) + "expected:\n" +
                           expected->Text();
            return result;
        }
    }
    result.won = PlayingCard::AllCardsGather();
    if (!result.won && result.error.empty()) result.error = "the moves end without a win";
    // This must come before the next line clears won: with 120 moves and a win at 118, the error
    // is set first and then the result becomes not won.
    if (result.won && result.played != moves.size()) result.error = "moves left after the win";
    result.won = result.won && result.played == moves.size();
    return result;
}

}  // namespace solver_bridge
