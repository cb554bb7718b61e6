// SPDX-License-Identifier: GPL-3.0-or-later
// The card record: identity and numbering, columns and the ordering of the shuffle. It reads
// and writes the table (every record, the column tops) in the game object.
#include "cards/playing_card.h"

#include "cards/suits.h"
#include "game/game.h"
#include "log/debug.h"
#include "platform/random.h"

// Makes the records for cards and column placeholders, numbers them from one shared counter and
// lists them in General::Cards. A column is found from both ends: its top through General::Board,
// its bottom by walking the before links down to the placeholder. SetTableColumn keeps the Board
// entry, so whoever places or relinks a run must call it from the bottom card upwards.
const platform::Vector3 PlayingCard::StartPostitionForDeallingCards{4.2f, 2.66f, -1.7f};
const platform::Vector3 PlayingCard::HighOnAnimationTime{0, 0, -5};

PlayingCard::PlayingCard(const Vector3& DefaultPositon, int TableColumn) {
    ActiveObject = platform::Runtime::Get().scene().Instantiate(Bottom(), DefaultPositon);
    _position = DefaultPositon;
    // Placeholders are numbered 104 + column whether or not the card counter was reset.
    if (num() <= 103) {
        // Column 3 gets 107, and the counter stays put. Repairer finds the placeholders by these
        // numbers, 104 to 113.
        CardNumberID = TableColumn + 104;
    } else {
        CardNumberID = num();
        ++num();
    }
    _SelectStatus = false;
    Game::Current().general.Cards.push_back(this);
    // At least 1103, far above the real cards' draw from 0 to 200, so ordering by ShuffleID keeps
    // placeholders behind every card.
    ShuffleID = CardNumberID + 999;
    // A negative value is what marks a placeholder; BottomCard ends its walk on it.
    _Value = -10;
    if (auto* o = Object()) o->SetName(ID());
    SetTableColumn(TableColumn);
}

PlayingCard::PlayingCard(int CardColor, int Value, std::string ImageCard) {
    CardNumberID = num();
    ++num();
    _visible = false;
    _Value = Value;
    _CardColor = CardColor;
    _ImageCard = std::move(ImageCard);
    _SelectStatus = false;
    Game::Current().general.Cards.push_back(this);
    ShuffleID = platform::Random::Range(0, 200);
}

void PlayingCard::SetTableColumn(int column) {
    _TableColumn = column;
    // An out-of-range column is still stored but leaves the Board alone; TopCard then answers with
    // the card itself.
    if (column >= 0 && column < 10) {
        Game::Current().general.Board[static_cast<size_t>(column)] = this;
    } else {
        Debug::LogError("ERROR: column " + std::to_string(column) + " out of range for " +
                        ToString());
    }
}

PlayingCard* PlayingCard::TopCard() {
    if (IsAdditionalCard) return this;
    if (_TableColumn < 0 || _TableColumn > 9) return this;  // never placed on a column
    PlayingCard* top = Game::Current().general.Board[static_cast<size_t>(_TableColumn)];
    return top ? top : this;
}

// With placeholder 107, then 12, then 30, a call on 30 steps down to 12, sees the negative value
// below it and returns 107's next, which is 12. Damaged chains raise anomalies and return the card
// reached.
PlayingCard* PlayingCard::BottomCard() {
    if (_Value < 0) return next;
    PlayingCard* card = this;
    for (int steps = 0; steps < MaxChainLength; ++steps) {
        if (!card->before) {
            Debug::LogError("ERROR: the chain of " + card->ToString() +
                            " ends before its placeholder");
            anomalies() = true;
            return card;
        }
        // Same identity: linked to itself, or to a second record with its number.
        if (card->CardNumberID == card->before->CardNumberID) {
            // Cutting the link keeps later walks from circling here; they end at the
            // missing-before check instead.
            card->before = nullptr;
            anomalies() = true;
            Debug::LogError("ID == before.ID " + card->ToString());
            return card;
        }
        if (card->before->_Value < 0) return card->before->next;
        card = card->before;
    }
    Debug::LogError("ERROR: the chain of " + ToString() + " does not reach its placeholder");
    anomalies() = true;
    return card;
}

int PlayingCard::CompareTo(const PlayingCard* comparePart) const {
    // A null sorts before any card.
    if (!comparePart) return 1;
    if (ShuffleID < comparePart->ShuffleID) return -1;
    return ShuffleID == comparePart->ShuffleID ? 0 : 1;
}

std::string PlayingCard::ToString() const {
    std::string rank;
    switch (_Value) {
        case 1:
            rank = "AS";
            break;
        case 11:
            rank = "Walet";
            break;
        case 12:
            rank = "Dama";
            break;
        case 13:
            rank = "Król";
            break;
        default:
            rank = std::to_string(_Value);
    }
    return ID() + ": " + rank + " " + suits::Name(_CardColor) +
           " Tab: " + std::to_string(_TableColumn);
}

void PlayingCard::SetVisible(bool visible) {
    if (visible == _visible) return;
    Debug::Log(std::string("Visible set to: ") + (visible ? "True" : "False") +
               " for: " + ToString());
    _visible = visible;
    Instantiate();
}

void PlayingCard::Destroy() {
    // Object() reads ActiveObject, so this must come before the handle is cleared.
    platform::Runtime::Get().scene().Destroy(Object());
    OpeningFlight = false;
    // Only this card's own links go; its neighbours, the Board and General::Cards still point to
    // the record.
    next = nullptr;
    ActiveObject = nullptr;
    before = nullptr;
    Debug::Log("Destroy: " + ToString());
}
