// SPDX-License-Identifier: GPL-3.0-or-later
// layout: the table's layout. RefreshCardsPositions is one spacing pass over a column: long
// columns are compressed into a fixed span, and the cards below the top run are shaded.
#pragma once

class PlayingCard;

class RefreshCardsPositions {
  public:
    // Upper and lower end of the span a column may fill, and its length.
    static constexpr float BottomCardPositionY = 0.9f;
    static constexpr float MaxTopCardPositionY = -2.61f;
    static constexpr float Span = 3.51f;

    // One full pass over the column of CurrentCard (any card of it, or its placeholder).
    explicit RefreshCardsPositions(PlayingCard* CurrentCard);

    void CheckNumberOfCards(PlayingCard* StartCountingFromThisCard);
    void FindNewDistance();
    void ApplyNewDistanceInAll(PlayingCard* CurrentCard);
    // Places card relative to the card under it; moves it only when the place changes.
    static void ChangeDistance(PlayingCard* CurrentCard, float NewDistance);
    // A pass for each of the ten columns, from General::Board.
    static void AllBoard();

    int NumberOfCardsInRightOrder = 0;  // R: the movable run at the top
    int NumberOfMessedUpCards = 0;      // M: face-up cards below it
    int NumberOfCoveredCards = 0;       // C: face-down cards below it
    float DistanceOfMessedUpCards;      // dM
    float DistanceOfCaverdCards;        // dC
    float DistanceOfCardsInRightOrder;  // dR
    bool FoundLastCardInRightOrder = false;

    // Only counts and computes the steps, without touching the column (tests, hints).
    RefreshCardsPositions(int R, int M, int C);
};
