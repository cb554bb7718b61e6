// SPDX-License-Identifier: GPL-3.0-or-later
// The game controller's table: the card records it builds, owns and looks up, the column
// placeholders, the shuffle's order, and whether the table takes presses. Its lifecycle (start-up,
// new game, restart, win, game over, pause, quit) is in game/general_lifecycle.cpp, which calls
// down into the stock, the hints and the undo history; this part calls none of them.
#include "game/controller/general.h"

#include <algorithm>

#include "cards/playing_card.h"
#include "game/game.h"
#include "platform/runtime.h"
#include "ui/windows_menager.h"

const platform::Vector3 General::chosenScale{1.08f, 1.08f, 1};
const platform::Vector3 General::normalScale{1, 1, 1};
const platform::Vector3 General::CardShift{0, -0.43f, -0.01f};
const platform::Vector3 General::HideCardShift{0, -0.075f, -0.01f};

namespace {

// Records of the running game, and of the game before it (see General::Own).
std::vector<std::unique_ptr<PlayingCard, PlayingCardDeleter>>& OwnedRecords() {
    return Game::Current().general.OwnedRecords;
}
std::vector<std::unique_ptr<PlayingCard, PlayingCardDeleter>>& RetiredRecords() {
    return Game::Current().general.RetiredRecords;
}

}  // namespace

PlayingCard* General::Own(PlayingCard* card) {
    ++Game::Current().general.recordsMade;
    OwnedRecords().emplace_back(card, PlayingCardDeleter{[](PlayingCard* made) { delete made; }});
    return card;
}

void General::RetireRecords() {
    RetiredRecords() = std::move(OwnedRecords());
    OwnedRecords().clear();
}

PlayingCard* General::FindCard(const std::string& id) {
    for (PlayingCard* card : Cards())
        if (card->ID() == id) return card;
    return nullptr;
}

void General::BuildSuit(int color, const std::array<const std::string*, 13>& faces) {
    for (int value = 1; value <= 13; ++value)
        Own(new PlayingCard(color, value, *faces[static_cast<size_t>(value - 1)]));
}

void General::init_Kier() {
    BuildSuit(3, {&KierA, &Kier2, &Kier3, &Kier4, &Kier5, &Kier6, &Kier7, &Kier8, &Kier9, &Kier10,
                  &KierJ, &KierD, &KierK});
}
void General::init_Karo() {
    BuildSuit(2, {&KaroA, &Karo2, &Karo3, &Karo4, &Karo5, &Karo6, &Karo7, &Karo8, &Karo9, &Karo10,
                  &KaroJ, &KaroD, &KaroK});
}
void General::init_Trefl() {
    BuildSuit(1, {&TreflA, &Trefl2, &Trefl3, &Trefl4, &Trefl5, &Trefl6, &Trefl7, &Trefl8, &Trefl9,
                  &Trefl10, &TreflJ, &TreflD, &TreflK});
}
void General::init_Pik() {
    BuildSuit(4, {&PikA, &Pik2, &Pik3, &Pik4, &Pik5, &Pik6, &Pik7, &Pik8, &Pik9, &Pik10, &PikJ,
                  &PikD, &PikK});
}

void General::InitColors(int Colors) {
    TableSuits() = Colors;
    if (Colors == 1) {
        for (int i = 0; i < 8; ++i) init_Pik();
    } else if (Colors == 2) {
        for (int i = 0; i < 2; ++i) {
            init_Kier();
            init_Kier();
            init_Pik();
            init_Pik();
        }
    } else {
        init_Kier();
        init_Kier();
        init_Pik();
        init_Pik();
        init_Trefl();
        init_Trefl();
        init_Karo();
        init_Karo();
    }
}

void General::InitBoard() {
    float x = -5.4f;
    for (int column = 0; column < 10; ++column) {
        Own(new PlayingCard(Vector3(x, 1, 0), column));
        x += ShiftRight;
    }
}

void General::ShuffleCards() {
    // Stable: equal keys keep their creation order, so a loaded game sorts the same way.
    std::stable_sort(
        Cards().begin(), Cards().end(),
        [](const PlayingCard* a, const PlayingCard* b) { return a->CompareTo(b) < 0; });
}

void General::DestroyAllCards() {
    for (PlayingCard* card : Cards()) card->Destroy();
}

void General::DestroyBoard() {
    Cards().erase(std::remove_if(Cards().begin(), Cards().end(),
                                 [](const PlayingCard* c) { return c->CardNumberID > 103; }),
                  Cards().end());
}

void General::ChosenCard_Deselect() {
    if (!ChosenCard()) return;
    ChosenCard()->Deselect();
    ChosenCard() = nullptr;
}

bool General::TableTakesPresses() {
    return ChosenGame() >= 1 && platform::Runtime::Get().timeScale() > 0 &&
           !WindowsMenager::_ActiveWindow();
}

void General::RefreshBackCardsGraphicsInDiesplayedCards() {
    for (PlayingCard* card : Cards())
        if (card->Value() >= 1 && !card->Visible()) card->Instantiate();
}
