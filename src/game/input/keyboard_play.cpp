// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/input/keyboard_play.h"

#include <algorithm>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/cards_move.h"
#include "game/controller/general.h"
#include "game/game.h"
#include "platform/runtime.h"

// Returns a reference into the current game's state, as the two accessors below do, so an
// assignment through it changes that game.
int& KeyboardPlay::Focus() {
    return Game::Current().keyboardPlay.Focus;
}
int& KeyboardPlay::LastColumn() {
    return Game::Current().keyboardPlay.LastColumn;
}
int& KeyboardPlay::Depth() {
    return Game::Current().keyboardPlay.Depth;
}

namespace {
// More than any column holds: the whole run.
constexpr int WholeRun = 1000;
}  // namespace

// Counts from the top card down the before links while each neighbouring pair fits. If two pairs
// fit and the third does not, the result is 3; MaxChainLength is the limit.
int KeyboardPlay::MovableCount(int column) {
    if (column < 0 || column > 9) return 0;
    PlayingCard* top = General::Board()[static_cast<size_t>(column)];
    if (!top || top->Value() < 1 || !top->Visible()) return 0;
    int count = 1;
    for (PlayingCard* c = top;
         count < PlayingCard::MaxChainLength && PlayingCard::CanPutWithColor(c, c->before);
         c = c->before)
        ++count;
    return count;
}

PlayingCard* KeyboardPlay::FocusedCard() {
    if (Focus() < 0 || Focus() > 9) return nullptr;
    PlayingCard* card = General::Board()[static_cast<size_t>(Focus())];
    // The clamped depth stays local, so a stored WholeRun keeps meaning the whole run when its
    // length changes. With 4 movable cards, 1000 becomes 3 steps. The inner max keeps the upper
    // bound from being -1 on an empty column, which std::clamp does not allow.
    const int below = std::clamp(Depth(), 0, std::max(MovableCount(Focus()) - 1, 0));
    for (int i = 0; i < below && card && card->before; ++i) card = card->before;
    return card;
}

void KeyboardPlay::FocusColumn(int column) {
    if (column < 0 || column > 9) return;
    Focus() = LastColumn() = column;
    Depth() = WholeRun;
    platform::Runtime::Get().scene().MarkChanged();
}

void KeyboardPlay::Step(int direction) {
    if (Focus() < 0 || Focus() > 9) {
        FocusColumn(LastColumn());
        return;
    }
    // Adding 10 keeps the remainder from going negative: from column 0, left gives 9 % 10 = 9;
    // from 9, right gives 20 % 10 = 0.
    FocusColumn((Focus() + direction + 10) % 10);
}

void KeyboardPlay::ToggleStock() {
    if (Focus() == Stock) {
        FocusColumn(LastColumn());
        return;
    }
    Focus() = Stock;
    platform::Runtime::Get().scene().MarkChanged();
}

void KeyboardPlay::ChangeDepth(int delta) {
    if (Focus() < 0 || Focus() > 9) {
        FocusColumn(LastColumn());
        return;
    }
    const int most = std::max(MovableCount(Focus()) - 1, 0);
    // The inner clamp lets the first Down act at once: with most 3, 1000 becomes 3 and then 2.
    // Without it, 999 would be clamped back to 3.
    Depth() = std::clamp(std::clamp(Depth(), 0, most) + delta, 0, most);
    platform::Runtime::Get().scene().MarkChanged();
}

void KeyboardPlay::Press(PlayingCard* card) {
    platform::GameObject* object = card ? card->ActiveObject.get() : nullptr;
    if (!object) return;
    // Kept because a handler may destroy the object; the loop looks the id up before it touches
    // the object again.
    const std::uint64_t id = object->id();
    platform::Scene& scene = platform::Runtime::Get().scene();
    for (size_t i = 0; i < object->components().size(); ++i) {
        platform::Component& c = *object->components()[i];
        if (c.HandlesPointerDown()) c.OnPointerDown();
        if (!scene.FindById(id)) break;
    }
    // No pointer is held, so nothing is dragged; the next release must not drop anything.
    CardsMove::SomeCardIsDraging() = false;
    scene.MarkChanged();
}

bool KeyboardPlay::Activate() {
    if (Focus() == Stock) {
        Press(AddCards::NextStockCard());
        return true;
    }
    if (Focus() < 0 || Focus() > 9) return false;
    PlayingCard* chosen = General::ChosenCard();
    // With a run already taken, the column is the target, so its top card is pressed and Depth
    // plays no part.
    Press(chosen ? General::Board()[static_cast<size_t>(Focus())] : FocusedCard());
    if (chosen && !General::ChosenCard()) Depth() = WholeRun;  // put: the focus covers the new run
    return true;
}

void KeyboardPlay::Hide() {
    if (Focus() == NoFocus) return;
    // From the stock, LastColumn keeps the column focused before it.
    if (Focus() >= 0 && Focus() <= 9) LastColumn() = Focus();
    Focus() = NoFocus;
    platform::Runtime::Get().scene().MarkChanged();
}
