// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/position.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace solver {

namespace {

// Keeps a card table as one packed array of cards and makes, undoes, writes out and hashes moves
// on it. The columns lie end to end in cards_, start_ holds their bounds with the total at the
// end, and down_ counts the face-down cards at the bottom of each column. Cards enter and leave
// columns through Insert and Erase, which shift what lies behind and move the bounds but leave
// down_ to the caller. Apply moves or deals, gathers a finished run, turns up a bared card and
// notes it all in a Change. Undo reverses the steps from that Change, so changes must be undone
// latest first.
constexpr char SuitLetters[] = "?CDHS";
const char* const RankNames[] = {"?", "A", "2", "3",  "4", "5", "6",
                                 "7", "8", "9", "10", "J", "Q", "K"};

// Reads an optional '#', a rank and a final suit letter: "#10H" gives a face-down card of rank 10
// and suit 3. The card is written only on success, which FromText relies on for its filler cards;
// faceUp is set either way.
bool ParseCard(std::string word, Card& card, bool& faceUp) {
    faceUp = true;
    if (!word.empty() && word[0] == '#') {
        faceUp = false;
        word.erase(0, 1);
    }
    if (word.size() < 2) return false;
    const char suitLetter = word.back();
    word.pop_back();
    // The search skips the '?' at index 0, so the offset from the array's start is a suit from 1
    // to 4. strchr also matches the terminating zero, hence the extra test for a zero letter.
    const char* found = std::strchr(SuitLetters + 1, suitLetter);
    if (!found || suitLetter == 0) return false;
    int rank = 0;
    for (int r = 1; r <= 13; ++r)
        if (word == RankNames[r]) rank = r;
    if (rank == 0) return false;
    card = MakeCard(static_cast<int>(found - SuitLetters), rank);
    return true;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Mixing for the keys (the finaliser of a well-known 64-bit hash).
std::uint64_t Mix(std::uint64_t x) {
    // Each step can be reversed (a shift folded in by xor, a multiply by an odd number), so two
    // different inputs never mix to the same output.
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

}  // namespace

std::string CardText(Card card) {
    const int rank = RankOf(card), suit = SuitOf(card);
    if (rank < 1 || rank > 13 || suit < 1 || suit > 4) return "??";
    return std::string(RankNames[rank]) + SuitLetters[suit];
}

std::string MoveText(const Move& move) {
    if (move.IsDeal()) return "deal";
    return std::to_string(move.from) + ">" + std::to_string(move.to);
}

std::string MovesText(const std::vector<Move>& moves) {
    std::string out;
    for (const Move& m : moves) {
        if (!out.empty()) out += ' ';
        out += MoveText(m);
    }
    return out;
}

// Only the form of each word is checked; whether a move is legal is for Apply to say. On a bad
// word the moves read before it stay in the list.
bool ParseMoves(const std::string& text, std::vector<Move>& moves) {
    moves.clear();
    for (const std::string& w : Words(text)) {
        if (w == "deal") {
            moves.push_back(Move::Deal());
            continue;
        }
        if (w.size() != 3 || w[1] != '>' || w[0] < '0' || w[0] > '9' || w[2] < '0' || w[2] > '9')
            return false;
        moves.push_back(
            {static_cast<std::uint8_t>(w[0] - '0'), static_cast<std::uint8_t>(w[2] - '0')});
    }
    return true;
}

// One printable character per move. A source and a different target make 10 * 9 = 90 pairs, which
// fill '!' to 'z'; the next character, '{', is the deal. For 3>7 the target becomes 6, and 9 * 3 +
// 6 = 33 places after '!' is 'B'.
std::string EncodeMoves(const std::vector<Move>& moves) {
    std::string out;
    out.reserve(moves.size());
    for (const Move& m : moves) {
        if (m.IsDeal()) {
            out += '{';
            continue;
        }
        // The source cannot be its own target, so targets above it close the gap by one.
        const int to = m.to > m.from ? m.to - 1 : m.to;
        out += static_cast<char>('!' + 9 * m.from + to);
    }
    return out;
}

bool DecodeMoves(const std::string& text, std::vector<Move>& moves) {
    moves.clear();
    for (const char ch : text) {
        if (ch == '{') {
            moves.push_back(Move::Deal());
            continue;
        }
        const int index = ch - '!';
        if (index < 0 || index >= 90) return false;
        // Undoes the packing: 'B' gives index 33, so from is 3 and place is 6; as 6 is not below
        // 3, the target is 7.
        const int from = index / 9, place = index % 9;
        const int to = place >= from ? place + 1 : place;
        moves.push_back({static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to)});
    }
    return true;
}

// Puts a card on top of a column while a table is being set up. It does not gather a finished run;
// that happens only in Apply. A face-down card on a face-up one is refused because down_ can only
// describe hidden cards at the bottom.
bool Position::Push(int column, Card card, bool faceUp) {
    if (column < 0 || column >= Columns || TableCards() >= static_cast<int>(cards_.size()))
        return false;
    if (RankOf(card) < 1 || RankOf(card) > 13 || SuitOf(card) < 1 || SuitOf(card) > 4) return false;
    if (!faceUp && down_[column] != Size(column)) return false;  // face down only under face down
    Insert(column, Size(column), &card, 1);
    if (!faceUp) ++down_[column];
    return true;
}

// Groups form a stack: Apply deals the one with the highest index, so the group pushed last is
// dealt first.
bool Position::PushStockGroup(const std::array<Card, StockGroupSize>& group) {
    if (stockGroups_ >= MaxStockGroups) return false;
    std::copy(group.begin(), group.end(), stock_.begin() + stockGroups_ * StockGroupSize);
    ++stockGroups_;
    return true;
}

bool Position::AddRemovedSuit(int suit) {
    if (removed_ >= Suits || suit < 1 || suit > 4) return false;
    NoteRemoved(suit);
    return true;
}

void Position::NoteRemoved(int suit) {
    // Kept sorted: which suit went first does not matter to the game.
    if (removed_ >= Suits) return;
    int i = removed_++;
    // Larger suits move up one place to make room: adding 2 to {1, 3} gives {1, 2, 3}.
    for (; i > 0 && removedSuits_[i - 1] > suit; --i) removedSuits_[i] = removedSuits_[i - 1];
    removedSuits_[i] = static_cast<std::uint8_t>(suit);
}

// Words that do not parse, cards that Push refuses and columns past the last are skipped without a
// report, so a caller who needs a full table must check the card count.
Position Position::FromText(const std::vector<std::string>& columns,
                            const std::vector<std::string>& stockDeals) {
    Position p;
    for (int c = 0; c < Columns && c < static_cast<int>(columns.size()); ++c) {
        for (const std::string& w : Words(columns[static_cast<size_t>(c)])) {
            Card card = 0;
            bool up = true;
            if (ParseCard(w, card, up)) p.Push(c, card, up);
        }
    }
    // The first deal is the group dealt next, which is the last one pushed.
    for (auto it = stockDeals.rbegin(); it != stockDeals.rend(); ++it) {
        std::array<Card, StockGroupSize> group{};
        const std::vector<std::string> words = Words(*it);
        for (int k = 0; k < StockGroupSize; ++k) {
            bool up = true;
            // A slot whose word is missing or unreadable keeps this card, so a short group still
            // fills all its places with valid cards. A '#' in the stock is accepted and has no
            // effect.
            group[static_cast<size_t>(k)] = MakeCard(2, 2);
            if (k < static_cast<int>(words.size()))
                ParseCard(words[static_cast<size_t>(k)], group[static_cast<size_t>(k)], up);
        }
        p.PushStockGroup(group);
    }
    return p;
}

int Position::FaceDownCards() const {
    int n = 0;
    for (int c = 0; c < Columns; ++c) n += down_[c];
    return n;
}

int Position::EmptyColumns() const {
    int n = 0;
    for (int c = 0; c < Columns; ++c) n += Size(c) == 0;
    return n;
}

// Gives the index, counted from the column's bottom, of the highest card of the same-suit run that
// ends at the top. An empty column gives 0.
int Position::RunStart(int column) const {
    const int first = start_[column], end = start_[column + 1];
    if (first == end) return 0;
    int i = end - 1;
    // The run stops at the first face-up card, so a hidden card never joins it even when it would
    // fit.
    const int lowestUp = first + down_[column];
    while (i > lowestUp && cards_[i - 1] == cards_[i] + 1) --i;  // same suit, one higher
    return i - first;
}

// A move names only two columns; the target decides how many cards go. Ranks in the run fall by
// one towards the top, so just one card in it can lie on the target's top card. With a run 9-8-7-6
// and a 9 on the target, need is 8 and 8 - 6 + 1 = 3 cards move. An empty target takes the whole
// run, and 0 means the move is illegal.
int Position::MovedCount(const Move& move) const {
    if (move.IsDeal() || move.from >= Columns || move.to >= Columns || move.from == move.to)
        return 0;
    const int from = move.from, to = move.to;
    const int size = Size(from);
    if (size == 0 || down_[from] == size) return 0;
    const int run = RunStart(from);
    if (Size(to) == 0) return size - run;
    const int need = RankOf(Top(to)) - 1;
    const int topRank = RankOf(Top(from)), headRank = RankOf(At(from, run));
    // On an Ace need is 0, below any rank, so nothing can be placed there.
    if (need < topRank || need > headRank) return 0;
    return need - topRank + 1;
}

// A deal asks only for a group in the stock; empty columns do not prevent it.
bool Position::IsLegal(const Move& move) const {
    if (move.IsDeal()) return stockGroups_ > 0;
    return MovedCount(move) > 0;
}

void Position::LegalMoves(std::vector<Move>& moves) const {
    moves.clear();
    for (int from = 0; from < Columns; ++from) {
        if (Size(from) == 0) continue;
        for (int to = 0; to < Columns; ++to) {
            const Move m{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to)};
            if (MovedCount(m) > 0) moves.push_back(m);
        }
    }
    if (stockGroups_ > 0) moves.push_back(Move::Deal());
}

// The cards must not be read from cards_ itself, since the shift would move them before they are
// copied in; callers pass a buffer of their own. The caller also sees to it that there is room.
void Position::Insert(int column, int at, const Card* cards, int count) {
    const int pos = start_[column] + at;
    const int total = start_[Columns];
    std::memmove(&cards_[pos + count], &cards_[pos], static_cast<size_t>(total - pos));
    std::memcpy(&cards_[pos], cards, static_cast<size_t>(count));
    // The column's own start stays put; every later bound moves, including the last one, which is
    // the total.
    for (int c = column + 1; c <= Columns; ++c)
        start_[c] = static_cast<std::uint8_t>(start_[c] + count);
}

void Position::Erase(int column, int at, int count) {
    const int pos = start_[column] + at;
    const int total = start_[Columns];
    std::memmove(&cards_[pos], &cards_[pos + count], static_cast<size_t>(total - pos - count));
    // The unused end stays zero, so that equal tables compare equal byte for byte.
    std::memset(&cards_[total - count], 0, static_cast<size_t>(count));
    for (int c = column + 1; c <= Columns; ++c)
        start_[c] = static_cast<std::uint8_t>(start_[c] - count);
}

// Returns 0 when nothing was gathered, else the suit, with 256 added when a hidden card was turned
// up: 259 is suit 3 with a turn. The bit lies clear of the suit, so Apply can split the two again.
int Position::GatherIfComplete(int column) {
    const int size = Size(column);
    if (size < 13 || RankOf(Top(column)) != 1) return 0;
    // Thirteen cards of one suit rising by one from an Ace must end at the King. RunStart counts
    // only face-up cards, so a run with a hidden card is not gathered.
    if (size - RunStart(column) < 13) return 0;  // the run from the Ace reaches no King
    const int suit = SuitOf(Top(column));
    Erase(column, size - 13, 13);
    NoteRemoved(suit);
    // The card the King lay on is turned face up.
    if (Size(column) > 0 && down_[column] == Size(column)) {
        --down_[column];
        return suit | 256;
    }
    return suit;
}

// Takes out one entry of the suit. Copies of a suit are alike, so it does not matter which, and
// closing the gap keeps the list sorted.
void Position::ForgetRemoved(int suit) {
    int i = 0;
    while (i < removed_ && removedSuits_[i] != suit) ++i;
    if (i == removed_) return;
    for (; i + 1 < removed_; ++i) removedSuits_[i] = removedSuits_[i + 1];
    removedSuits_[--removed_] = 0;
}

// A finished run is fully known from its suit, so a Change stores only that and the 13 cards are
// rebuilt here, King first.
void Position::RestoreSuit(int column, int suit) {
    Card run[13];
    for (int i = 0; i < 13; ++i) run[i] = MakeCard(suit, 13 - i);
    Insert(column, Size(column), run, 13);
    ForgetRemoved(suit);
}

bool Position::Apply(const Move& move) {
    Change change;
    return Apply(move, change);
}

// On false the position is untouched, but change already carries the move, so Undo may be given
// only a change whose Apply returned true.
bool Position::Apply(const Move& move, Change& change) {
    change = Change{};
    change.move = move;
    // A slot is the column in a deal and 0 for a move's target. Each takes one bit in gathered and
    // turned and three bits in suits, so ten columns need 30 bits. Suit 4 gathered in column 2
    // with a turn arrives as 260, sets bit 2 in both masks and stores 4 << 6.
    auto note = [&change](int slot, int gathered) {
        if (!gathered) return;
        change.gathered |= static_cast<std::uint16_t>(1u << slot);
        if (gathered & 256) change.turned |= static_cast<std::uint16_t>(1u << slot);
        change.suits |= static_cast<std::uint32_t>(gathered & 7) << (3 * slot);
    };
    if (move.IsDeal()) {
        if (stockGroups_ == 0) return false;
        // Lowered first, so that stockGroups_ is now the index of the group being dealt.
        --stockGroups_;
        for (int k = 0; k < Columns; ++k) {
            const Card card = stock_[stockGroups_ * StockGroupSize + k];
            Insert(k, Size(k), &card, 1);
            note(k, GatherIfComplete(k));
        }
        // The spent group is cleared, so no dealt cards linger in the stock; Undo refills it from
        // the tops of the columns.
        std::fill_n(stock_.begin() + stockGroups_ * StockGroupSize, StockGroupSize, Card{0});
        return true;
    }
    const int count = MovedCount(move);
    if (count == 0) return false;
    const int from = move.from, to = move.to;
    Card moving[104];
    const int at = Size(from) - count;
    // Copied out first, because Erase closes the gap over these cards and Insert needs a source
    // outside the table.
    std::memcpy(moving, &cards_[start_[from] + at], static_cast<size_t>(count));
    Erase(from, at, count);
    Insert(to, Size(to), moving, count);
    change.count = static_cast<std::uint8_t>(count);
    // Only the target gained cards, so only it can have finished a run.
    note(0, GatherIfComplete(to));
    // The source's turned card has its own flag, as slot 0 of the turned mask already speaks for
    // the target.
    if (Size(from) > 0 && down_[from] == Size(from)) {
        --down_[from];
        change.fromTurned = true;
    }
    return true;
}

void Position::Undo(const Change& change) {
    const Move& move = change.move;
    auto restore = [&](int slot, int column) {
        if (!(change.gathered >> slot & 1)) return;
        if (change.turned >> slot & 1) ++down_[column];
        RestoreSuit(column, static_cast<int>(change.suits >> (3 * slot) & 7));
    };
    if (move.IsDeal()) {
        // Each column gets its removed run back (whose Ace was the dealt card), then its top
        // card goes back into the stock group.
        for (int k = 0; k < Columns; ++k) {
            // The run must come back before the dealt card is taken, since that card left the
            // table with it.
            restore(k, k);
            // stockGroups_ is raised only after the loop, so here it still names the emptied
            // group.
            stock_[stockGroups_ * StockGroupSize + k] = Top(k);
            Erase(k, Size(k) - 1, 1);
        }
        ++stockGroups_;
        return;
    }
    const int from = move.from, to = move.to;
    if (change.fromTurned) ++down_[from];
    // The moved cards may have left as part of the finished run. If 5 to Ace completed a
    // King-to-6, the 13 cards are restored here first, and then the top 5 go back to the source.
    restore(0, to);
    Card moving[104];
    const int count = change.count;
    const int at = Size(to) - count;
    std::memcpy(moving, &cards_[start_[to] + at], static_cast<size_t>(count));
    Erase(to, at, count);
    Insert(from, Size(from), moving, count);
}

// With a group left in the stock, column order counts even when canonical is asked for, because
// the next deal gives each place its own card. The stock and the removed suits enter only as
// counts, so keys are meant for comparing positions that come from the same deal.
Key Position::KeyOf(bool canonical) const {
    if (!canonical || stockGroups_ > 0) {
        // Columns in place: the cards, the column bounds and the face-down counts as one run of
        // bytes, one multiply per eight.
        std::uint64_t a =
            0x9e3779b97f4a7c15ULL ^ (static_cast<std::uint64_t>(stockGroups_) << 8 | removed_);
        std::uint64_t b = 0x2545f4914f6cdd1dULL;
        auto eat = [&](const std::uint8_t* bytes, int count) {
            int i = 0;
            for (; i + 8 <= count; i += 8) {
                // The word is read in the machine's byte order, so keys are not portable between
                // machines that differ in it.
                std::uint64_t word;
                std::memcpy(&word, bytes + i, 8);
                a = (a ^ word) * 0xff51afd7ed558ccdULL;
                a ^= a >> 32;
                b = (b + word) * 0xc4ceb9fe1a85ec53ULL;
                b ^= b >> 29;
            }
            // The last bytes, at most seven, are packed into one word, which is folded in even
            // when none are left.
            std::uint64_t tail = 0;
            for (int shift = 0; i < count; ++i, shift += 8)
                tail |= static_cast<std::uint64_t>(bytes[i]) << shift;
            a = (a ^ tail) * 0xff51afd7ed558ccdULL;
            b = (b + tail) * 0xc4ceb9fe1a85ec53ULL;
        };
        eat(cards_.data(), start_[Columns]);
        // start_[0] is skipped because Insert and Erase never change it.
        eat(start_.data() + 1, Columns);
        eat(down_.data(), Columns);
        return {Mix(a), Mix(b ^ 0x51ed270b27e1a4dbULL)};
    }
    // Columns interchangeable: each column hashed alone (one multiply per eight cards, a full
    // mix at its end), the column hashes sorted, then combined.
    std::array<std::uint64_t, Columns> columns{};
    for (int c = 0; c < Columns; ++c) {
        // Size and face-down count go into the seed, so columns with the same cards but a
        // different number hidden get different hashes.
        std::uint64_t h =
            0x9e3779b97f4a7c15ULL ^ (static_cast<std::uint64_t>(down_[c]) << 8 | Size(c));
        const int first = start_[c], end = start_[c + 1];
        int i = first;
        for (; i + 8 <= end; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, &cards_[i], 8);
            h = (h ^ word) * 0xff51afd7ed558ccdULL;
            h ^= h >> 32;
        }
        std::uint64_t tail = 0;
        for (int shift = 0; i < end; ++i, shift += 8)
            tail |= static_cast<std::uint64_t>(cards_[i]) << shift;
        columns[c] = Mix(h ^ tail);
    }
    // The combining loop below depends on order, so sorting is what gives tables with swapped
    // columns the same key.
    std::sort(columns.begin(), columns.end());
    Key key;
    key.a = Mix(static_cast<std::uint64_t>(stockGroups_) << 8 | removed_);
    key.b = key.a ^ 0x2545f4914f6cdd1dULL;
    for (int c = 0; c < Columns; ++c) {
        key.a = (key.a ^ columns[c]) * 0x9e3779b97f4a7c15ULL;
        key.a ^= key.a >> 29;
        key.b = (key.b + columns[c]) * 0xc4ceb9fe1a85ec53ULL;
        key.b ^= key.b >> 31;
    }
    key.a = Mix(key.a);
    key.b = Mix(key.b);
    return key;
}

std::string Position::Text() const {
    std::string out;
    for (int c = 0; c < Columns; ++c) {
        out += std::to_string(c) + ":";
        for (int i = 0; i < Size(c); ++i)
            out += std::string(" ") + (FaceUp(c, i) ? "" : "#") + CardText(At(c, i));
        out += '\n';
    }
    // Starts with the group dealt next, the order in which FromText takes its stock deals.
    for (int g = stockGroups_ - 1; g >= 0; --g) {
        out += "stock:";
        for (int k = 0; k < StockGroupSize; ++k) out += " " + CardText(StockCard(g, k));
        out += '\n';
    }
    out += "removed: " + std::to_string(removed_) + "\n";
    return out;
}

// Plays on a copy. The list must end exactly at the win: an illegal move or any move after the win
// fails, and an empty list passes only if the start is already won.
bool ReplayWins(const Position& start, const std::vector<Move>& moves) {
    Position p = start;
    for (const Move& m : moves) {
        if (p.Won() || !p.Apply(m)) return false;
    }
    return p.Won();
}

}  // namespace solver
