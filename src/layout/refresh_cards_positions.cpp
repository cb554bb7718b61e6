// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/refresh_cards_positions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "log/debug.h"

// Lays out one column in three phases: count its cards by kind from the top down, shorten the
// steps between them if the column is long, then place the cards from the bottom up. Counts and
// steps live in the object, so each phase relies on the one before. Placement must go upwards
// because each card's position is taken from the card under it.
RefreshCardsPositions::RefreshCardsPositions(PlayingCard* CurrentCard)
    : DistanceOfMessedUpCards(General::CardShift.y),
      DistanceOfCaverdCards(General::HideCardShift.y),
      DistanceOfCardsInRightOrder(General::CardShift.y) {
    if (!CurrentCard) return;
    PlayingCard* top = CurrentCard->TopCard();
    CheckNumberOfCards(top);
    // Integer division: eight face-down cards weigh as much as one face-up card, seven weigh
    // nothing. 5 + 3 + 8 / 8 = 9 compresses the column; 5 + 3 + 7 / 8 = 8 keeps the default steps.
    if (NumberOfCardsInRightOrder + NumberOfMessedUpCards + NumberOfCoveredCards / 8 >= 9)
        FindNewDistance();
    ApplyNewDistanceInAll(top);
}

RefreshCardsPositions::RefreshCardsPositions(int R, int M, int C)
    : NumberOfCardsInRightOrder(R),
      NumberOfMessedUpCards(M),
      NumberOfCoveredCards(C),
      DistanceOfMessedUpCards(General::CardShift.y),
      DistanceOfCaverdCards(General::HideCardShift.y),
      DistanceOfCardsInRightOrder(General::CardShift.y) {
    // Has to stay the same test as in the column pass, or the steps computed here would differ
    // from those applied.
    if (R + M + C / 8 >= 9) FindNewDistance();
}

void RefreshCardsPositions::CheckNumberOfCards(PlayingCard* StartCountingFromThisCard) {
    if (!StartCountingFromThisCard) return;
    PlayingCard* bottom = StartCountingFromThisCard->BottomCard();
    if (!bottom) return;
    PlayingCard* card = StartCountingFromThisCard;
    for (int steps = 0; card && steps < PlayingCard::MaxChainLength; ++steps) {
        if (!FoundLastCardInRightOrder) {
            // Counted before the test, so the card that ends the run still belongs to it and R is
            // at least 1 once the walk starts.
            ++NumberOfCardsInRightOrder;
            if (!PlayingCard::CanPutWithColor(card, card->before)) FoundLastCardInRightOrder = true;
        } else if (card->Visible()) {
            ++NumberOfMessedUpCards;
        } else {
            ++NumberOfCoveredCards;
        }
        if (card == bottom) return;
        card = card->before;
    }
}

void RefreshCardsPositions::FindNewDistance() {
    const int R = NumberOfCardsInRightOrder, M = NumberOfMessedUpCards, C = NumberOfCoveredCards;
    const float fR = static_cast<float>(R), fM = static_cast<float>(M), fC = static_cast<float>(C);
    float& dR = DistanceOfCardsInRightOrder;
    float& dM = DistanceOfMessedUpCards;
    float& dC = DistanceOfCaverdCards;
    if (R >= 9) {
        dC = -0.05f;
        // The face-up cards below the run get at most 0.8 of the span, and the run shares the
        // rest. With R = 10, M = 4, C = 5: dM = -0.2, dR = -(3.51 - 0.25 - 0.8) / 9, about -0.273.
        dM = M > 0 ? std::max(-0.8f / fM, -0.22f) : -0.22f;
        dR = -(Span - std::fabs(dC * fC) - std::fabs(dM * fM)) / (fR - 1);
        return;
    }
    dC = R + M <= 9 ? -0.075f : -0.05f;
    dR = General::CardShift.y;
    if (M == 0) return;  // only the face-down cards reached the threshold; dM plays no part
    dM = -(Span - std::fabs(dR * (fR - 1)) - std::fabs(dC * fC)) / fM;
    // When dM falls under 0.15 the face-down cards give up room: with C = 5, going from -0.05 to
    // -0.02 frees 0.15 for the M cards to share.
    if (0.075f > std::fabs(dM) * 0.5f) {
        dC = -0.02f;
        dM = -(Span - std::fabs(dR * (fR - 1)) - std::fabs(dC * fC)) / fM;
    }
}

void RefreshCardsPositions::ChangeDistance(PlayingCard* CurrentCard, float NewDistance) {
    if (!CurrentCard || !CurrentCard->before) {
        Debug::LogError("ERROR: " + (CurrentCard ? CurrentCard->ToString() : std::string("null")) +
                        " has no card under it to be placed from");
        return;
    }
    const platform::Vector3 target = CurrentCard->before->CardPosition() +
                                     platform::Vector3(0, NewDistance, General::CardShift.z);
    if (target != CurrentCard->CardPosition()) CurrentCard->SetCardPosition(target);
}

void RefreshCardsPositions::ApplyNewDistanceInAll(PlayingCard* CurrentCard) {
    const int R = NumberOfCardsInRightOrder, M = NumberOfMessedUpCards, C = NumberOfCoveredCards;
    const int N = R + M + C;
    if (N == 0 || !CurrentCard) return;

    // c[1] is the column's first card, c[N] its top, as counted.
    std::vector<PlayingCard*> c(static_cast<size_t>(N) + 1, nullptr);
    PlayingCard* card = CurrentCard;
    for (int i = N; i >= 1 && card; --i, card = card->before) c[static_cast<size_t>(i)] = card;
    auto at = [&](int i) { return c[static_cast<size_t>(i)]; };
    auto shade = [](PlayingCard* p) {
        if (p) p->Shadow_ON();
    };
    auto unshade = [](PlayingCard* p) {
        if (p) p->Shadow_OFF();
    };

    // The first card lies just below its placeholder. Only a card that arrives from elsewhere
    // is moved; comparing the whole place (not only x) also catches a card dealt from a stock
    // pile that happens to stand above the column.
    PlayingCard* first = at(1);
    if (first && first->before && first->before->Value() < 0) {
        const platform::Vector3 home = first->before->CardPosition() + General::HideCardShift;
        if (home != first->CardPosition()) first->SetCardPosition(home);
    }
    int i = 2;
    // A step belongs to the lower card of each pair, so this loop also places the first card above
    // the face-down ones. With C = 2, M = 1, R = 2, cards 2 and 3 use dC, card 4 dM and card 5 dR.
    for (int k = 0; k < C && i <= N; ++k, ++i) {
        ChangeDistance(at(i), DistanceOfCaverdCards);
        if (k == C - 1) shade(at(i));
    }
    if (C == 0 && M >= 1) shade(first);
    for (int k = 0; k < M && i <= N; ++k, ++i) {
        ChangeDistance(at(i), DistanceOfMessedUpCards);
        shade(at(i));
    }
    if (i <= N) {
        unshade(at(i - 1));
        for (int k = 0; k < R - 1 && i <= N; ++k, ++i) {
            ChangeDistance(at(i), DistanceOfCardsInRightOrder);
            unshade(at(i - 1));
        }
    }
    // For a run of one card the block above is skipped, so the shade the earlier loops put on the
    // top card is cleared here.
    if (i > N) unshade(at(N));
}

void RefreshCardsPositions::AllBoard() {
    for (PlayingCard* top : General::Board()) RefreshCardsPositions{top};
}
