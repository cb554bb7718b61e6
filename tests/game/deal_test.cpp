// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "history/history.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "scoring/time_menager.h"
#include "support/game_fixture.h"
#include "ui/windows_menager.h"

using platform::Vector3;

class DealTest : public GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(DealTest, newGame_buildsSortsAndDealsTheTable) {
    const int suits = GetParam();
    NewGame(suits);
    ASSERT_EQ(General::Cards().size(), 114u);

    // The suit mix, by creation number: runs of thirteen, Ace to King.
    std::vector<int> expectedSuits;
    if (suits == 1)
        expectedSuits.assign(8, 4);
    else if (suits == 2)
        expectedSuits = {3, 3, 4, 4, 3, 3, 4, 4};
    else
        expectedSuits = {3, 3, 4, 4, 1, 1, 2, 2};
    for (int i = 0; i < 104; ++i) {
        const PlayingCard* card = General::FindCard(std::to_string(i));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->Color(), expectedSuits[static_cast<size_t>(i / 13)]) << i;
        EXPECT_EQ(card->Value(), i % 13 + 1) << i;
    }
    // Sorted by shuffle key, ties in creation order, placeholders behind.
    for (size_t i = 1; i < 104; ++i) {
        const PlayingCard* a = General::Cards()[i - 1];
        const PlayingCard* b = General::Cards()[i];
        EXPECT_TRUE(a->ShuffleID < b->ShuffleID ||
                    (a->ShuffleID == b->ShuffleID && a->CardNumberID < b->CardNumberID));
    }
    for (int c = 0; c < 10; ++c) {
        const PlayingCard* placeholder = General::Cards()[static_cast<size_t>(104 + c)];
        EXPECT_EQ(placeholder->CardNumberID, 104 + c);
        EXPECT_EQ(placeholder->ShuffleID, 1103 + c);
        EXPECT_EQ(placeholder->CardPosition(), Vector3(-5.4f + 1.2f * static_cast<float>(c), 1, 0));
    }

    // Columns 0-3 hold six cards, 4-9 five; only the tops are face up.
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(ColumnLength(c), c < 4 ? 6 : 5);
        for (PlayingCard* card = CardAt(c); card->Value() > 0; card = card->before)
            EXPECT_EQ(card->Visible(), card == CardAt(c));
    }
    EXPECT_EQ(General::Board()[4], General::Cards()[44]);
    EXPECT_EQ(General::Board()[0], General::Cards()[50]);

    // The stock: entries 54-103 face down on their five stacks.
    for (int g = 0; g < 5; ++g) {
        for (int k = 0; k < 10; ++k) {
            const PlayingCard* card = General::Cards()[static_cast<size_t>(54 + 10 * g + k)];
            EXPECT_TRUE(card->IsAdditionalCard);
            EXPECT_FALSE(card->Visible());
            EXPECT_EQ(card->before, nullptr);
            const Vector3 expected(
                3.92f + 0.07f * static_cast<float>(g), 2.66f,
                1.18f - 0.28f * static_cast<float>(g) + 0.01f * static_cast<float>(k + 1));
            EXPECT_EQ(card->CardPosition(), expected) << g << "," << k;
            EXPECT_EQ(card->ActiveObject->position(), expected);
        }
    }
    EXPECT_EQ(AddCards::licz(), 4);
    EXPECT_EQ(platform::Runtime::Get().timeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Variants, DealTest, ::testing::Values(1, 2, 4));

class LifecycleTest : public GameTest {};

TEST_F(LifecycleTest, openingDeal_timingAndRestingOffsets) {
    General::InitGame(4);
    // Each table card flies from (4.2, 2.66) lifted to depth -6.7 at 150 units per second; the
    // n-th leaves 0.05 n seconds after the first.
    auto& animations = platform::Runtime::Get().animations();
    EXPECT_EQ(animations.Count(), 54);
    const PlayingCard* first = General::Cards()[0];
    const PlayingCard* tenth = General::Cards()[10];  // the second card of column 0
    const Vector3 start(4.2f, 2.66f, -6.7f);
    EXPECT_EQ(tenth->ActiveObject->position(), start);
    const float tenthLeaves = 0.05f * 10;
    const float flight = Vector3::Distance(start, tenth->CardPosition()) / 150.f;
    const float dt = 0.002f;
    float t = 0;
    for (; t < tenthLeaves - 2 * dt; t += dt) platform::Runtime::Get().Frame(dt);
    EXPECT_EQ(tenth->ActiveObject->position(), start);
    EXPECT_NE(first->ActiveObject->position(), start);
    for (; t < tenthLeaves + flight / 2; t += dt) platform::Runtime::Get().Frame(dt);
    const Vector3 halfway = tenth->ActiveObject->position();
    // Linear at 150 units per second since it left (to within one frame's travel).
    EXPECT_NEAR(Vector3::Distance(halfway, start), 150.f * (t - tenthLeaves), 150.f * dt * 1.5f);
    for (; t < tenthLeaves + flight + 2 * dt; t += dt) platform::Runtime::Get().Frame(dt);
    EXPECT_EQ(tenth->ActiveObject->position(), tenth->CardPosition());

    backend->Settle();
    // Face-down cards 0.075 apart, the face-up top 0.075 below a face-down card; all 0.01 nearer.
    const PlayingCard* placeholder = General::Board()[0]->BottomCard()->before;
    float y = placeholder->CardPosition().y, z = 0;
    for (PlayingCard* card = placeholder->next; card; card = card->next) {
        y -= 0.075f;
        z -= 0.01f;
        EXPECT_NEAR(card->CardPosition().y, y, 1e-5f);
        EXPECT_NEAR(card->CardPosition().z, z, 1e-5f);
    }
    EXPECT_EQ(PlayingCard::ValueForDelay(), 0);
}

TEST_F(LifecycleTest, faceUpOnFaceUp_lies043Below) {
    ArrangeTable({"#4D KS QS"});
    EXPECT_NEAR(CardAt(0)->CardPosition().y, CardAt(0, 1)->CardPosition().y - 0.43f, 1e-5f);
    EXPECT_NEAR(CardAt(0, 1)->CardPosition().y, CardAt(0, 2)->CardPosition().y - 0.075f, 1e-5f);
}

namespace {
struct Snapshot {
    std::vector<std::string> order;
    std::vector<std::string> columns;
};
Snapshot Take() {
    Snapshot s;
    for (const PlayingCard* c : General::Cards())
        s.order.push_back(c->ID() + (c->Visible() ? "u" : "d"));
    for (int c = 0; c < 10; ++c) {
        std::string text;
        for (PlayingCard* card = General::Board()[static_cast<size_t>(c)]; card;
             card = card->before)
            text += card->ID() + " ";
        s.columns.push_back(text);
    }
    return s;
}
}  // namespace

TEST_F(LifecycleTest, restart_dealsTheSameTableAndStock_andResetsEverything) {
    NewGame(1);
    const Snapshot fresh = Take();
    // Play on: a deal, then a removed suit arranged by hand on column 0.
    AddCards::MoveAdditionalCards();
    MovesMenager::set_add(1);
    PointsMenager::AddValue(100);
    General::Cards()[0]->IsGather = true;
    PlayingCard::GatherCounter() = 1;
    ASSERT_FALSE(History::StepsHistory().empty());
    General::ChosenCard() = General::Board()[3];

    General::Restart();
    EXPECT_EQ(TimeMenager::GetTimer(), platform::TimeSpan());
    backend->Settle();
    const Snapshot again = Take();
    EXPECT_EQ(again.order, fresh.order);
    EXPECT_EQ(again.columns, fresh.columns);
    EXPECT_TRUE(History::StepsHistory().empty());
    EXPECT_EQ(PointsMenager::Value(), 1000);
    EXPECT_EQ(MovesMenager::Value(), 0);
    EXPECT_EQ(AddCards::licz(), 4);
    EXPECT_EQ(PlayingCard::GatherCounter(), 0);
    EXPECT_EQ(General::ChosenCard(), nullptr);
    for (const PlayingCard* card : General::Cards()) EXPECT_FALSE(card->IsGather);
    EXPECT_EQ(General::Cards().size(), 114u);
}

TEST_F(LifecycleTest, fixedSeed_givesAKnownDeal) {
    // Pinned so that a change to the shuffle or the generator is noticed.
    NewGame(4);
    std::string tops;
    for (int c = 0; c < 10; ++c) tops += ColumnText(c).substr(ColumnText(c).rfind(' ') + 1) + " ";
    EXPECT_EQ(tops, "JC 9C 8C AH 8D 6H 5S 5C QC 7S ");
}

TEST_F(LifecycleTest, backRefresh_redrawsFaceDownCardsWithTheNewBack) {
    NewGame(2);
    PlayingCard::ChangeBack("Back2");
    General::RefreshBackCardsGraphicsInDiesplayedCards();
    for (const PlayingCard* card : General::Cards()) {
        if (card->Value() < 1) continue;
        const std::string expected = card->Visible() ? card->_ImageCard : "Back2";
        // The object was made from the expected template: faces and backs differ in sprite.
        EXPECT_EQ(card->ActiveObject->GetComponent<platform::SpriteRenderer>()->sprite, expected);
        EXPECT_EQ(card->ActiveObject->position(), card->CardPosition());
    }
}

TEST_F(LifecycleTest, openingDeal_cardsFlyFaceDown_andAreNeitherChosenNorTargetsUntilTheyLand) {
    WindowsMenager::CloseActiveWindow();  // as the variant buttons do
    General::InitGame(4);                 // the seeded deal: 8D tops column 4, 9C column 1
    backend->Step();
    auto sprite = [](const PlayingCard* card) {
        return card->ActiveObject->GetComponent<platform::SpriteRenderer>()->sprite;
    };
    // At the first frame every card not yet gone lies at the stock, and all of them face down.
    int atTheStock = 0;
    for (const PlayingCard* card : General::Cards()) {
        if (card->Value() < 1 || card->IsAdditionalCard) continue;
        const Vector3 at = card->ActiveObject->position();
        if (std::fabs(at.x - 4.2f) > 0.01f || std::fabs(at.y - 2.66f) > 0.01f) continue;
        ++atTheStock;
        EXPECT_EQ(sprite(card), PlayingCard::CardBackName()) << card->ToString();
    }
    EXPECT_GT(atTheStock, 40);
    // A press on the stock meets the waiting cards: it chooses none and deals nothing.
    TapAt(4.2f, 2.66f);
    EXPECT_EQ(General::ChosenCard(), nullptr);
    EXPECT_EQ(AddCards::licz(), 4);
    for (const PlayingCard* card : General::Cards())
        EXPECT_FALSE(card->selected()) << card->ToString();
    // A legal move between two cards still in flight does not happen.
    PlayingCard* eight = General::Board()[4];
    PlayingCard* nine = General::Board()[1];
    ASSERT_EQ(eight->Value(), 8);
    ASSERT_EQ(nine->Value(), 9);
    EXPECT_FALSE(eight->TryMove(nine));
    EXPECT_EQ(ColumnLength(1), 6);
    // Landed, the top cards show their faces where they lie, and the move can be made.
    backend->Settle();
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(sprite(General::Board()[static_cast<size_t>(c)]),
                  General::Board()[static_cast<size_t>(c)]->_ImageCard);
        EXPECT_EQ(General::Board()[static_cast<size_t>(c)]->ActiveObject->position(),
                  General::Board()[static_cast<size_t>(c)]->CardPosition());
    }
    EXPECT_TRUE(eight->TryMove(nine));
}
