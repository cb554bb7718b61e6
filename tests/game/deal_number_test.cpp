// SPDX-License-Identifier: GPL-3.0-or-later
// Deal numbers: a number deals the same table whatever came before, seeded runs deal what they
// always dealt, the number travels with the saved game and the window title, and the variant
// choice window takes a typed number.
#include "game/deals/deal_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>

#include "cards/playing_card.h"
#include "game/assist/solver_bridge.h"
#include "game/controller/general.h"
#include "game/deals/winnable_deals.h"
#include "game/demo/demo.h"
#include "game/demo/demo_record.h"
#include "game/game.h"
#include "game/scene/window_title.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "save/data_file.h"
#include "save/preferences.h"
#include "solver/deal.h"
#include "solver/solved_deals.h"
#include "support/game_fixture.h"
#include "support/written_file.h"
#include "ui/deal_entry.h"
#include "ui/windows_menager.h"

namespace {

// Shared ground for the deal tests: a deal is asked for through DealNumber and NewGame, then read
// back as text or from the saved file, so two deals can be compared as plain strings. The tests
// work on the game's global state, so the order of their calls matters: a request, a seed or an
// offered deal has to be in place before NewGame runs.
class DealNumberTest : public GameTest {
  protected:
    // The dealt table: every column bottom to top, then the first stock deal.
    static std::string Table() {
        std::string out;
        for (int c = 0; c < 10; ++c) out += ColumnText(c) + " |";
        // Value() and Color() index these arrays directly. Values start at 1 for the ace and end
        // at 13 for the king, suits run from 1 to 4, so slot 0 is a filler in both: value 12 with
        // colour 3 gives QH.
        static const char* ranks[] = {"",  "A", "2", "3",  "4", "5", "6",
                                      "7", "8", "9", "10", "J", "Q", "K"};
        static const char suits[] = {'?', 'C', 'D', 'H', 'S'};
        // The stock is dealt from the end of the 104 cards, so the first deal is the last ten,
        // indexes 94 to 103. They have no # mark here, since only rank and suit are written.
        for (size_t i = 94; i < 104; ++i)
            out += std::string(" ") + ranks[General::Cards()[i]->Value()] +
                   suits[General::Cards()[i]->Color()];
        return out;
    }
    void Deal(std::uint32_t number, int suits) {
        // The request must be set before NewGame, which uses it up: a later NewGame without a new
        // request chooses its number another way.
        DealNumber::Requested() = number;
        NewGame(suits);
    }
    std::string SavedText() {
        General::SaveGame();
        std::string text = ReadWrittenFile(General::SavedGamePath());
        // A non-fatal check, because gtest's ASSERT macros return without a value and cannot be
        // used in a function that returns a string. On failure the caller goes on with empty text.
        EXPECT_FALSE(text.empty()) << "no saved game at " << General::SavedGamePath();
        return text;
    }
};

// Pinned: the same number must deal the same table in every version from now on.
TEST_F(DealNumberTest, pinnedNumbers_dealTheirTables) {
    // In the tables # marks a face-down card. The first four columns hold six cards and the other
    // six hold five, 54 in all, and the last card of a column is face up. The numbers include
    // 4294967295, the largest that 32 bits can hold.
    struct Case {
        std::uint32_t number;
        int suits;
        const char* table;
    } cases[] = {
        {1, 1,
         "#9S #QS #10S #9S #8S QS |#8S #JS #5S #QS #2S KS |#8S #JS #8S #KS #3S 8S |#7S #2S #2S #6S "
         "#9S AS |"
         "#2S #5S #QS #JS 7S |#6S #10S #7S #AS 9S |#AS #AS #7S #AS 10S |#3S #3S #8S #9S QS |#3S "
         "#JS #3S #AS 4S |"
         "#5S #KS #KS #5S 6S | 10S 10S 9S QS QS 7S AS 4S 6S 4S"},
        {123456, 2,
         "#8S #10S #6S #5S #JS 9H |#6H #4S #8S #3S #JH QH |#7S #3H #JH #9S #5S 2H |#3H #8H #AH #4H "
         "#8H 2H |"
         "#AS #6S #4S #7H 5H |#9S #4H #4H #QS 2S |#JH #QS #7H #5H QS |#9H #3S #KH #10H QH |#5H #AS "
         "#7H #3H 10H |"
         "#9H #AS #6S #3H 5S | 8S 2S 6H 2S KS 8S KS 8H KH 4S"},
        {4294967295u, 4,
         "#KC #JS #8D #7D #JH AC |#5D #3H #2C #QH #6D AD |#KD #8H #KC #10C #10D 2S |#JH #4S #3S "
         "#10D #4D 9S |"
         "#9C #JS #KH #7D JD |#4H #2D #QD #6C 6D |#4C #3C #KS #JC 9D |#8C #9S #3C #3H 6C |#9C #7S "
         "#8S #AS 4C |"
         "#QC #7H #5C #10H 4H | 5C 3S 6S 8D 10S 9H AS AC 6S 7C"},
    };
    for (const Case& c : cases) {
        Deal(c.number, c.suits);
        EXPECT_EQ(DealNumber::Current(), c.number);
        EXPECT_EQ(Table(), c.table) << "deal " << c.number;
        // The solver deals the same table from the number alone.
        const std::optional<solver::Position> table = solver_bridge::PositionFromTable();
        // Stops the test here when the table gives no position, since the next line dereferences
        // it.
        ASSERT_TRUE(table.has_value());
        EXPECT_EQ(*table, solver::DealPosition(c.number, c.suits)) << "deal " << c.number;
    }
}

TEST_F(DealNumberTest, aNumber_dealsTheSameTableWhateverCameBefore) {
    Deal(987654, 2);
    const std::string first = Table();
    NewGame(4);  // draws from the generator
    // One more draw, so that the second deal of 987654 starts from a different generator state
    // than the first. The table may depend on the number and the variant, not on that state.
    platform::Random::Range(0, 100);
    Deal(987654, 2);
    EXPECT_EQ(Table(), first);
    General::Restart();  // a restart deals the same number again
    backend->Settle();
    EXPECT_EQ(DealNumber::Current(), 987654u);
    EXPECT_EQ(Table(), first);
}

TEST_F(DealNumberTest, seededRun_firstDealIsTheSeed_laterOnesReplay) {
    NewGame(2);  // the fixture seeded the generator with 20261223
    EXPECT_EQ(DealNumber::Current(), 20261223u);
    const std::string first = Table();
    // Asking for the seed as a deal number must give the table the seeded run dealt, which shows
    // that the seed itself serves as the number of the first deal.
    Deal(20261223, 2);
    EXPECT_EQ(Table(), first);

    // A seeded run ignores the winnable setting and replays: the same seed, the same games.
    WinnableDeals::Offer(2, 55);
    std::vector<std::uint32_t> numbers[2];
    for (auto& run : numbers) {
        // Seeding again inside the loop puts the generator back to the same start, so both passes
        // must list the same three numbers. The first is 77, the seed; the second must not be 55,
        // the deal offered above.
        platform::Random::Seed(77);
        for (int i = 0; i < 3; ++i) {
            NewGame(2);
            run.push_back(*DealNumber::Current());
        }
    }
    EXPECT_EQ(numbers[0], numbers[1]);
    EXPECT_EQ(numbers[0][0], 77u);
    EXPECT_NE(numbers[0][1], 55u);
}

TEST_F(DealNumberTest, unseededRun_takesAWinnableDealUnlessTheSettingIsOff) {
    // Without this the fixture's seed would still hold and NewGame would deal 20261223 instead of
    // the offered 4242.
    platform::Random::Reset();  // a player's run: no seed given
    WinnableDeals::Offer(1, 4242);
    NewGame(1);
    EXPECT_EQ(DealNumber::Current(), 4242u);

    // Meanwhile the solver thread may have found deals of its own; they queue behind 4343.
    Game::Current().winnableDeals = {};  // none found yet, as in a fresh game
    WinnableDeals::Offer(1, 4343);
    Preferences::OnlyWinnableDeals() = false;
    NewGame(1);
    EXPECT_NE(DealNumber::Current(), 4343u);

    // A requested number wins over the setting.
    Preferences::OnlyWinnableDeals() = true;
    Deal(8, 1);
    EXPECT_EQ(DealNumber::Current(), 8u);
    NewGame(1);
    // 4343 is still waiting: neither the game dealt with the setting off nor the requested deal 8
    // took it from the queue.
    EXPECT_EQ(DealNumber::Current(), 4343u);
}

// The numbers compiled into the game are exactly those of the shipped lists.
TEST_F(DealNumberTest, shippedLists_areCompiledIn_andTakenWhenNoneIsReady) {
    for (int suits : {1, 2, 4}) {
        std::ifstream file(
            std::string(SPIDER_TEST_ASSETS_DIR) + "/solved_deals_" + std::to_string(suits) + ".txt",
            std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        std::vector<std::uint32_t> listed;
        for (const solver::SolvedDeal& deal : solver::ParseSolvedDeals(text))
            listed.push_back(deal.number);
        const std::span<const std::uint32_t> shipped = WinnableDeals::Shipped(suits);
        EXPECT_GE(shipped.size(), 2000u) << suits;
        // Comparing whole vectors checks order and repeats as well as membership, so a list that
        // was merely reordered fails too.
        EXPECT_EQ(std::vector<std::uint32_t>(shipped.begin(), shipped.end()), listed) << suits;

        platform::Random::Reset();  // a player's run
        NewGame(suits);
        ASSERT_TRUE(DealNumber::Current().has_value());
        EXPECT_NE(std::find(listed.begin(), listed.end(), *DealNumber::Current()), listed.end())
            << suits;
    }
}

TEST_F(DealNumberTest, parse_acceptsDigitsUpToTheLargestNumber) {
    struct Case {
        const char* text;
        bool ok;
        std::uint32_t number;
    } cases[] = {{"0", true, 0},   {"123456", true, 123456}, {"4294967295", true, 4294967295u},
                 {"004", true, 4}, {"4294967296", false, 0}, {"12345678901", false, 0},
                 {"", false, 0},   {"-1", false, 0},         {"12a", false, 0},
                 {" 12", false, 0}};
    for (const Case& c : cases) {
        // 99 is a marker: a refused text must leave the caller's number untouched. 4294967296 is
        // one past the 32-bit limit and must be refused, not wrapped round to 0, while leading
        // zeros are accepted, so 004 reads as 4.
        std::uint32_t number = 99;
        EXPECT_EQ(DealNumber::Parse(c.text, number), c.ok) << c.text;
        EXPECT_EQ(number, c.ok ? c.number : 99u) << c.text;
    }
}

TEST_F(DealNumberTest, savedGame_keepsTheNumber_andAFileWithoutItReadsAsUnknown) {
    Deal(31337, 4);
    const std::string withNumber = SavedText();
    const std::string element = "<Deal>31337</Deal>";
    const size_t at = withNumber.find(element);
    ASSERT_NE(at, std::string::npos);
    // Everything else is byte for byte what a game of unknown number writes.
    DealNumber::Current().reset();
    const std::string without = SavedText();
    // Cutting the element out of the first save must give the second one exactly, so an unknown
    // number leaves out the whole element instead of writing an empty one.
    EXPECT_EQ(without, std::string(withNumber).erase(at, element.size()));

    std::string error;
    // The save made by SavedText may still be on its way to disk. Waiting for it keeps it from
    // landing on top of the file written here by hand.
    data_file::WaitUntilWritten();
    ASSERT_TRUE(platform::Files::WriteAtomically(General::SavedGamePath(), withNumber, error));
    StartProgram();
    EXPECT_EQ(General::ChosenGame(), 4);
    EXPECT_EQ(DealNumber::Current(), 31337u);
    EXPECT_FALSE(DemoRecord::UsedThisGame());

    data_file::WaitUntilWritten();

    ASSERT_TRUE(platform::Files::WriteAtomically(General::SavedGamePath(), without, error));
    StartProgram();
    EXPECT_EQ(General::ChosenGame(), 4);
    EXPECT_FALSE(DealNumber::Current().has_value());

    // The demo's mark travels too, with or without a number; junk reads as unknown.
    std::string marked = without;
    // The element goes in just before the closing tag, leaving the rest of the save as it was. Its
    // text 12x is no number, yet the Demo attribute beside it must still be read.
    marked.insert(marked.rfind("</game>"), "<Deal Demo=\"True\">12x</Deal>");
    data_file::WaitUntilWritten();
    ASSERT_TRUE(platform::Files::WriteAtomically(General::SavedGamePath(), marked, error));
    StartProgram();
    EXPECT_EQ(General::ChosenGame(), 4);
    EXPECT_FALSE(DealNumber::Current().has_value());
    EXPECT_TRUE(DemoRecord::UsedThisGame());
    // Saving again writes the mark alone: the unreadable 12x was dropped on loading and does not
    // return to the file.
    EXPECT_NE(SavedText().find("<Deal Demo=\"True\" />"), std::string::npos);
}

TEST_F(DealNumberTest, windowTitle_namesTheDealAndTheVariant) {
    EXPECT_EQ(WindowTitle(), "Spider Patience");
    Deal(123456, 2);
    EXPECT_EQ(WindowTitle(), "Spider Patience — deal 123456, two suits");
    // WindowTitle() works out the text when called; the platform window is compared after a step
    // has run.
    backend->Step();
    EXPECT_EQ(platform::Runtime::Get().windowTitle(), WindowTitle());
    DealNumber::Current().reset();
    EXPECT_EQ(WindowTitle(), "Spider Patience — two suits");
    Deal(5, 1);
    EXPECT_EQ(WindowTitle(), "Spider Patience — deal 5, one suit");
    Deal(5, 4);
    EXPECT_EQ(WindowTitle(), "Spider Patience — deal 5, four suits");
    // The win window shows the game just won: its deal stays in the title.
    General::ChosenGame() = -1;
    // ChosenGame is already -1 here, so the variant in the title cannot come from it while the win
    // window is open.
    WindowsMenager::OpenWinGameWindow();
    EXPECT_EQ(WindowTitle(), "Spider Patience — deal 5, four suits");
    WindowsMenager::OpenStartWindow();
    EXPECT_EQ(WindowTitle(), "Spider Patience");
}

class DealEntryTest : public DealNumberTest {
  protected:
    void Keys(std::initializer_list<platform::Key> keys) {
        for (platform::Key key : keys) {
            // One step per key, so the keys are handled one after another in the order given. A
            // Backspace then acts on the digits typed before it.
            platform::Runtime::Get().QueueKeyDown({key});
            backend->Step();
        }
    }
    static std::string Shown() {
        platform::GameObject* text = platform::Runtime::Get().scene().Find("DealNumberText");
        // The fallback differs from "any", the text of an empty entry, so a missing label is not
        // mistaken for one.
        return text ? text->GetComponent<platform::TextLabel>()->text : "(none)";
    }
    void OpenVariantChoice() {
        WindowsMenager::OpenSelectGameWindow();
        backend->Settle();
        backend->Step();
    }
};

TEST_F(DealEntryTest, typedDigits_dealThatNumberInTheChosenVariant) {
    using K = platform::Key;
    OpenVariantChoice();
    EXPECT_EQ(Shown(), "any");
    // The entry ends as if the 0 had not been typed: 1, 12, 123, back to 12 after Backspace, then
    // 124.
    Keys({K::Digit0, K::Digit1, K::Digit2, K::Digit3, K::Backspace, K::Digit4});
    EXPECT_EQ(Shown(), "124");  // no leading zero
    ASSERT_TRUE(backend->ClickButton("TwoSuitsButton"));
    backend->Settle();
    EXPECT_EQ(General::ChosenGame(), 2);
    EXPECT_EQ(DealNumber::Current(), 124u);

    // Return presses the variant played last; digits past the largest number are not taken.
    OpenVariantChoice();
    EXPECT_EQ(Shown(), "any");
    // Nine nines fit; a tenth would make 9999999999, above 4294967295, so it and the two after it
    // are ignored and the entry keeps its nine digits.
    for (int i = 0; i < 12; ++i) Keys({K::Digit9});
    EXPECT_EQ(Shown(), "999999999");
    ASSERT_TRUE(backend->ClickButton("FourSuitsButton"));
    backend->Settle();
    EXPECT_EQ(DealNumber::Current(), 999999999u);
    OpenVariantChoice();
    Keys({K::Digit7, K::Return});
    backend->Settle();
    EXPECT_EQ(General::ChosenGame(), 4);
    EXPECT_EQ(DealNumber::Current(), 7u);
}

TEST_F(DealEntryTest, numberFromTheCommandLine_standsInTheEntry_andCanBeErased) {
    DealNumber::Requested() = 77;
    OpenVariantChoice();
    EXPECT_EQ(Shown(), "77");
    // The first Backspace leaves 7, the second empties the entry. Erasing must also withdraw the
    // request itself, or the next game would still deal 77.
    Keys({platform::Key::Backspace, platform::Key::Backspace});
    EXPECT_EQ(Shown(), "any");
    ASSERT_TRUE(backend->ClickButton("OneSuitButton"));
    backend->Settle();
    EXPECT_NE(DealNumber::Current(), 77u);
    EXPECT_FALSE(DealNumber::Requested().has_value());
}

TEST_F(DealEntryTest, wholeEntryTyped_isTakenWhenADealNumber_andReturnDealsIt) {
    EXPECT_FALSE(DealEntry::Type("12"));  // no window, no entry
    OpenVariantChoice();
    struct Case {
        const char* text;
        bool taken;
        const char* shown;  // the entry afterwards
    } cases[] = {{"4242", true, "4242"},
                 {"42a", false, "4242"},
                 {"042", false, "4242"},
                 {"", true, "any"},
                 {"4294967295", true, "4294967295"},
                 {"4294967296", false, "4294967295"},
                 {"0", true, "0"},
                 {"31", true, "31"}};
    // The rows run in order on one open entry, so a refused text shows what the row before it
    // left: 42a leaves 4242 standing. Unlike Parse, the entry refuses a leading zero, and empty
    // text is taken as clearing it.
    for (const Case& c : cases) {
        EXPECT_EQ(DealEntry::Type(c.text), c.taken) << c.text;
        EXPECT_EQ(Shown(), c.shown) << c.text;
    }
    Keys({platform::Key::Return});
    backend->Settle();
    // This test deals no game before Return is pressed, and Return then chooses two suits.
    EXPECT_EQ(General::ChosenGame(), 2);
    EXPECT_EQ(DealNumber::Current(), 31u);
}

TEST_F(DealEntryTest, digitsOnTheTable_typeNothing) {
    Deal(3, 1);
    Keys({platform::Key::Digit5});
    OpenVariantChoice();
    // Neither the 5 pressed on the table nor the 3 already dealt may turn up in the entry.
    EXPECT_EQ(Shown(), "any");
}

}  // namespace
