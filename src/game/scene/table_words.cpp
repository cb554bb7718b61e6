// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scene/table_words.h"

namespace table_words {
namespace {

using solver::Position;

// Index 0 is blank so that the solver's suits 1 to 4 and ranks 1 to 13 index these arrays
// directly: suit 4 is "♠", rank 11 is "J".
const char* const SuitSymbols[] = {"", "♣", "♦", "♥", "♠"};
const char* const SuitNames[] = {"", "Clubs", "Diamonds", "Hearts", "Spades"};
const char* const RankNames[] = {"",  "A", "2", "3",  "4", "5", "6",
                                 "7", "8", "9", "10", "J", "Q", "K"};

std::string Column(int c) {
    return "column " + std::to_string(c + 1);
}

std::string Deals(int left) {
    if (left == 0) return "The stock is empty.";
    return std::to_string(left) + (left == 1 ? " deal" : " deals") + " left in the stock.";
}

// The sentences for a move `m` that took `before` to `after`, with what it changed.
void SayMove(const Position& before, const solver::Move& m, const Position::Change& change,
             std::vector<std::string>& out) {
    const int sizeBefore = before.Size(m.to);
    // 0 stands for no card and selects the "into empty" wording below; Top is not asked of an
    // empty column.
    const solver::Card onto = sizeBefore ? before.Top(m.to) : 0;
    // A suit completed by the move leaves the target at once: the moved card is read from
    // the source as it was.
    const solver::Card moved = before.At(m.from, before.Size(m.from) - change.count);
    // A run is named by its deepest card alone: from a column of 7 with a count of 3, that is the
    // card at index 4.
    std::string words = CardName(moved) + " from " + Column(m.from);
    words +=
        onto ? " onto " + CardName(onto) + " in " + Column(m.to) : " into empty " + Column(m.to);
    out.push_back(words + ".");
}

// The suits that `after` has removed beyond `before`, named.
void SayCompleted(const Position& before, const Position& after, std::vector<std::string>& out) {
    // The same suit can be removed more than once, so each match uses up one entry of `had`. With
    // Spades removed before and Spades twice after, the first is matched and erased, and the
    // second is reported as "Spades completed: 2 of 8 suits."
    std::vector<int> had;
    had.reserve(static_cast<std::size_t>(before.RemovedCount()));
    for (int i = 0; i < before.RemovedCount(); ++i) had.push_back(before.RemovedSuit(i));
    for (int i = 0; i < after.RemovedCount(); ++i) {
        const int suit = after.RemovedSuit(i);
        bool known = false;
        for (auto it = had.begin(); it != had.end(); ++it)
            if (*it == suit) {
                had.erase(it);
                known = true;
                break;
            }
        if (known) continue;
        out.push_back(std::string(SuitNames[suit >= 1 && suit <= 4 ? suit : 0]) +
                      " completed: " + std::to_string(after.RemovedCount()) + " of 8 suits.");
    }
}

// The cards turned face up in columns that lost face-down cards (a suit completed by a deal
// uncovers the card under it).
void SayTurned(const Position& before, const Position& after, std::vector<std::string>& out) {
    for (int c = 0; c < Position::Columns; ++c) {
        // A column emptied by the step has no card left to name.
        if (!after.Size(c) || !before.Size(c)) continue;
        // The face-down count is also the index of the first face-up card: when it falls from 4 to
        // 3, the card at index 3 is the one turned.
        if (after.FaceDown(c) < before.FaceDown(c))
            out.push_back(CardName(after.At(c, after.FaceDown(c))) + " turned up in " + Column(c) +
                          ".");
    }
}

}  // namespace

std::string CardName(solver::Card card) {
    const int rank = solver::RankOf(card), suit = solver::SuitOf(card);
    // Keeps the array reads below in range, whatever value the card holds.
    if (rank < 1 || rank > 13 || suit < 1 || suit > 4) return "";
    return std::string(RankNames[rank]) + SuitSymbols[suit];
}

// Works the step out from the two tables alone. The stock count settles deals and their undo
// first; then moves are tried forwards, then backwards, so a change that fits both ways is told as
// a move.
std::vector<std::string> Change(const Position& before, const Position& after) {
    std::vector<std::string> out;
    if (before == after) return out;
    if (after.StockDeals() == before.StockDeals() - 1) {
        out.push_back("Ten cards dealt, one onto each column. " + Deals(after.StockDeals()));
        SayCompleted(before, after, out);
        SayTurned(before, after, out);
        return out;
    }
    if (after.StockDeals() == before.StockDeals() + 1) {
        out.push_back("Undo: the deal is back in the stock. " + Deals(after.StockDeals()));
        return out;
    }
    std::vector<solver::Move> moves;
    before.LegalMoves(moves);
    for (const solver::Move& m : moves) {
        if (m.IsDeal()) continue;
        // Each move is tried on a copy, and only one that reproduces `after` in full is accepted.
        Position next = before;
        Position::Change change;
        if (!next.Apply(m, change) || !(next == after)) continue;
        SayMove(before, m, change, out);
        SayCompleted(before, after, out);
        SayTurned(before, after, out);
        return out;
    }
    // An undo: the move taken back, played again from the table now, gives the table before.
    after.LegalMoves(moves);
    for (const solver::Move& m : moves) {
        if (m.IsDeal()) continue;
        Position next = after;
        Position::Change change;
        if (!next.Apply(m, change) || !(next == before)) continue;
        // `m` is the original move, so its cards lie at m.from again and the sentence runs from
        // m.to to m.from: undoing a move from column 3 to column 5 says "back from column 5 to
        // column 3".
        const solver::Card moved = after.At(m.from, after.Size(m.from) - change.count);
        out.push_back("Undo: " + CardName(moved) + " back from " + Column(m.to) + " to " +
                      Column(m.from) + ".");
        return out;
    }
    return out;
}

std::vector<std::string> Columns(const Position& table) {
    std::vector<std::string> lines;
    for (int c = 0; c < Position::Columns; ++c) {
        std::string line = "Column " + std::to_string(c + 1) + ": ";
        const int size = table.Size(c), down = table.FaceDown(c);
        if (size == 0) {
            lines.push_back(line + "empty.");
            continue;
        }
        // Hidden cards are only counted, never named. The comma is left out when no face-up card
        // follows.
        if (down) line += std::to_string(down) + " face down" + (down < size ? ", " : "");
        for (int i = down; i < size; ++i) line += (i > down ? " " : "") + CardName(table.At(c, i));
        lines.push_back(line + ".");
    }
    const int left = table.StockDeals();
    lines.push_back("Stock: " +
                    (left ? std::to_string(left) + (left == 1 ? " deal" : " deals") + " left."
                          : std::string("empty.")));
    lines.push_back("Completed suits: " + std::to_string(table.RemovedCount()) + " of 8.");
    return lines;
}

}  // namespace table_words
