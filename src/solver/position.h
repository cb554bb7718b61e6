// SPDX-License-Identifier: GPL-3.0-or-later
// solver: a search for a win of a Spider table, independent of the game. Position is the
// table as a value (ten columns of cards with their face-down parts, the stock groups, the
// removed suits) with the rules of play on it; the finder, the prover, the shortening and the
// worker thread build on it. Nothing here includes the game, the platform layer or SDL.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace solver {

// A card as one byte: suit in the high nibble (1 clubs, 2 diamonds, 3 hearts, 4 spades, as
// the game numbers them), rank in the low nibble (1 Ace to 13 King). 0 is no card.
using Card = std::uint8_t;
constexpr Card MakeCard(int suit, int rank) {
    return static_cast<Card>(suit << 4 | rank);
}
constexpr int SuitOf(Card card) {
    return card >> 4;
}
constexpr int RankOf(Card card) {
    return card & 15;
}
// "KS", "10H", "AD": rank then suit letter (C, D, H, S).
std::string CardText(Card card);

// One action: a move of column `from`'s top run (or the part of it that fits) onto column
// `to`, exactly what the game's move from one column onto another does; or a stock deal.
struct Move {
    static constexpr std::uint8_t DealFrom = 255;
    std::uint8_t from = 0;
    std::uint8_t to = 0;

    static Move Deal() { return {DealFrom, DealFrom}; }
    bool IsDeal() const { return from == DealFrom; }
    bool operator==(const Move&) const = default;
};
// "3>7" for a move, "deal" for a deal; ParseMoves reads a list of them separated by spaces.
std::string MoveText(const Move& move);
std::string MovesText(const std::vector<Move>& moves);
// False when a word is neither "deal" nor "a>b" with columns 0 to 9.
bool ParseMoves(const std::string& text, std::vector<Move>& moves);
// The compact form of the shipped lists: one printable character a move ('!' + 9 * from +
// the target's place among the other nine columns; '{' for a deal).
std::string EncodeMoves(const std::vector<Move>& moves);
// False on a character outside that alphabet.
bool DecodeMoves(const std::string& text, std::vector<Move>& moves);

// A 128-bit key of a position for the transposition tables.
struct Key {
    std::uint64_t a = 0, b = 0;
    bool operator==(const Key&) const = default;
};

class Position {
  public:
    static constexpr int Columns = 10;
    static constexpr int StockGroupSize = 10;
    static constexpr int MaxStockGroups = 5;
    static constexpr int Suits = 8;  // removals that win

    // --- building (the adaptor from the game and the tests use these) ----------------------
    // Puts a card on top of column c. Face-down cards must come before the face-up ones of a
    // column; false (nothing added) when that order is broken or the table is full.
    bool Push(int column, Card card, bool faceUp);
    // Adds a stock group (ten cards, the k-th for column k) as the group dealt next.
    bool PushStockGroup(const std::array<Card, StockGroupSize>& group);
    // Counts a suit as removed already.
    bool AddRemovedSuit(int suit);
    // Builds a position from text: columns bottom to top as in "#9D 8C 7S" ('#' face down),
    // stock groups in the order they are dealt (first deal first).
    static Position FromText(const std::vector<std::string>& columns,
                             const std::vector<std::string>& stockDeals = {});

    // --- reading --------------------------------------------------------------------------
    int Size(int column) const { return start_[column + 1] - start_[column]; }
    // The i-th card of a column from its bottom.
    Card At(int column, int i) const { return cards_[start_[column] + i]; }
    Card Top(int column) const { return cards_[start_[column + 1] - 1]; }
    // Column c's cards, bottom first, Size(c) of them.
    const Card* ColumnCards(int column) const { return &cards_[start_[column]]; }
    int FaceDown(int column) const { return down_[column]; }
    bool FaceUp(int column, int i) const { return i >= down_[column]; }
    int StockDeals() const { return stockGroups_; }
    // Group g (0 is dealt last, StockDeals() - 1 next), card k goes to column k.
    Card StockCard(int group, int k) const { return stock_[group * StockGroupSize + k]; }
    int RemovedCount() const { return removed_; }
    // The suits removed, in suit order.
    int RemovedSuit(int i) const { return removedSuits_[i]; }
    bool Won() const { return removed_ >= Suits; }
    int TableCards() const { return start_[Columns]; }
    int FaceDownCards() const;
    int EmptyColumns() const;
    // Where column c's top run begins (the lowest card of it): face up, one suit, descending.
    int RunStart(int column) const;

    // --- rules ----------------------------------------------------------------------------
    // Every move the game accepts here: each column onto each other column where a card of the
    // top run fits (the whole run into an empty column), and a deal while the stock lasts.
    void LegalMoves(std::vector<Move>& moves) const;
    bool IsLegal(const Move& move) const;
    // How many cards the move takes (0 for a deal or an illegal move).
    int MovedCount(const Move& move) const;
    // Plays a move as the game does: relinks the cards, removes a King-to-Ace run of one suit
    // completed by it, turns the uncovered card face up. False (unchanged) when illegal.
    bool Apply(const Move& move);

    // What a move changed beyond relinking its cards, so that Undo can take it back: per
    // column, whether a suit left it (and which) and whether a card was turned face up (for a
    // column move, column 0 of these stands for the target).
    struct Change {
        Move move;
        std::uint8_t count = 0;      // cards moved (a column move)
        bool fromTurned = false;     // the source's new top card was turned face up
        std::uint16_t gathered = 0;  // bit c: a suit left column c
        std::uint16_t turned = 0;    // bit c: after that, the card below was turned face up
        std::uint32_t suits = 0;     // bits 3c..3c+2: the suit that left column c
    };
    // Apply, telling what it changed; false (unchanged) when illegal.
    bool Apply(const Move& move, Change& change);
    // Takes back the move `change` tells of, which must be the last one applied: the position
    // is then equal, byte for byte, to the one before it.
    void Undo(const Change& change);

    // --- identity -------------------------------------------------------------------------
    // With canonical set and an empty stock, positions that differ only in the order of their
    // columns get the same key (the columns are then interchangeable).
    Key KeyOf(bool canonical) const;
    bool operator==(const Position&) const = default;
    // Columns and stock as text, one column a line; for logs and failing tests.
    std::string Text() const;

  private:
    void Insert(int column, int at, const Card* cards, int count);
    void Erase(int column, int at, int count);
    // Removes a completed suit from the top of the column if there is one and turns the card
    // below face up: the suit removed (0 for none), with bit 8 set when a card was turned.
    int GatherIfComplete(int column);
    void NoteRemoved(int suit);
    void ForgetRemoved(int suit);
    // Puts a King-to-Ace run of the suit back on top of the column.
    void RestoreSuit(int column, int suit);

    std::array<Card, 104> cards_{};  // the columns, one after another, bottom to top
    std::array<std::uint8_t, Columns + 1> start_{};  // column c is [start_[c], start_[c + 1])
    std::array<std::uint8_t, Columns> down_{};       // face-down cards at the bottom of each
    std::array<Card, MaxStockGroups * StockGroupSize> stock_{};
    std::uint8_t stockGroups_ = 0;
    std::uint8_t removed_ = 0;
    std::array<std::uint8_t, Suits> removedSuits_{};
};

// Plays the moves from the start and tells whether every one was legal and the game won.
// This check is independent of the searches: no solution is handed on without it.
bool ReplayWins(const Position& start, const std::vector<Move>& moves);

}  // namespace solver
