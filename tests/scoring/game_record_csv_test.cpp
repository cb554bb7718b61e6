// SPDX-License-Identifier: GPL-3.0-or-later
// The exported history names cards as the player sees them and counts columns from 1: every
// card number of every variant gives the card the game made under that number, and a list of
// actions reads as "7♠>4 d u".
#include "scoring/game_record_csv.h"

#include <gtest/gtest.h>

#include <string>

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "support/game_fixture.h"

namespace {

class GameRecordCsvTest : public GameTest {};

}  // namespace

TEST_F(GameRecordCsvTest, cardNames_areTheCardsTheGameMadeUnderEachNumber_inEveryVariant) {
    static const char* const ranks[14] = {"",  "A", "2", "3",  "4", "5", "6",
                                          "7", "8", "9", "10", "J", "Q", "K"};
    static const char* const suits[5] = {"", "♣", "♦", "♥", "♠"};
    for (int variant : {1, 2, 4}) {
        SCOPED_TRACE(variant);
        NewGame(variant);
        int named = 0;
        for (PlayingCard* card : General::Cards()) {
            const int number = std::stoi(card->ID());
            if (number > 103) continue;  // a column's placeholder
            ASSERT_GE(card->Value(), 1);
            EXPECT_EQ(CardName(variant, number),
                      std::string(ranks[card->Value()]) + suits[card->Color()])
                << "card " << number;
            ++named;
        }
        EXPECT_EQ(named, 104);
    }
}

TEST(GameRecordCsvActionsTest, actions_nameCardsAndCountColumnsFromOne_andTheHeaderSaysSo) {
    EXPECT_EQ(ReadableActions(1, "6>3 d u 103>0 12>9"), "7♠>4 d u K♠>1 K♠>10");
    EXPECT_EQ(ReadableActions(4, "0>0 13>1 26>2 39>3 52>4 65>5 78>6 91>7"),
              "A♥>1 A♥>2 A♠>3 A♠>4 A♣>5 A♣>6 A♦>7 A♦>8");
    EXPECT_EQ(ReadableActions(2, "9>4 26>4 52>4"), "10♥>5 A♠>5 A♥>5");
    EXPECT_EQ(ReadableActions(2, ""), "");
    EXPECT_EQ(ReadableActions(2, "not a list"), "not a list");  // given as stored
    EXPECT_NE(CsvHeader().find("card moved > column 1-10"), std::string::npos);
}
