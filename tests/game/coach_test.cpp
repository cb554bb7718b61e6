// SPDX-License-Identifier: GPL-3.0-or-later
// The coach without its search thread: the grades of the shipped deals and the grade choice,
// the deal of the day (its number for fixed dates, a date change while playing, the streak),
// the preferences it keeps, the unseen cards on a crafted table, and the best move's outline.
#include "game/assist/coach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/assist/best_move.h"
#include "game/assist/unseen_cards.h"
#include "game/assist/win_status.h"
#include "game/controller/general.h"
#include "game/deals/daily_deal.h"
#include "game/deals/deal_grades.h"
#include "game/deals/deal_number.h"
#include "game/deals/game_facts.h"
#include "hints/hint.h"
#include "platform/controls.h"
#include "platform/date_time.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "save/preferences.h"
#include "scoring/deal_facts.h"
#include "support/game_fixture.h"
#include "ui/buttons_action_menager.h"
#include "ui/settings.h"
#include "ui/windows_menager.h"

namespace {

class CoachTest : public GameTest {
  protected:
    static void SetDate(int year, int month, int day) {
        platform::LocalDateTime now;
        now.year = year;
        now.month = month;
        now.day = day;
        now.hour = 12;
        platform::LocalDateTime::SetNowForTesting(now);
    }
    static std::string Label(const std::string& name) {
        platform::GameObject* window = WindowsMenager::_ActiveWindow().get();
        if (window)
            for (platform::GameObject* o : window->Hierarchy())
                if (o->name() == name) return o->GetComponent<platform::TextLabel>()->text;
        platform::GameObject* o = platform::Runtime::Get().scene().Find(name);
        return o && o->GetComponent<platform::TextLabel>()
                   ? o->GetComponent<platform::TextLabel>()->text
                   : "(none)";
    }
    void Key(platform::Key key) {
        platform::Runtime::Get().QueueKeyDown({key});
        backend->Step();
    }
};

// --- grades ---------------------------------------------------------------------------------

TEST_F(CoachTest, grades_arePinnedOnKnownDeals_andAnUngradedDealHasNone) {
    struct Case {
        int suits;
        std::uint32_t number;
        std::optional<Grade> grade;
    } cases[] = {
        {1, 1, Grade::Medium},
        {1, 2, Grade::Hard},
        {1, 3, Grade::Medium},
        {2, 1, Grade::Hard},
        {2, 3, Grade::Medium},
        {4, 6, Grade::Easy},
        {4, 2, Grade::Hard},
        // Not in the lists of solved deals: no grade.
        {2, 4000000000u, std::nullopt},
        {4, 28, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DealGrades::Of(c.suits, c.number), c.grade)
            << c.suits << " suits, deal " << c.number;
}

TEST_F(CoachTest, grades_splitEachVariantIntoThirds) {
    for (int suits : {1, 2, 4}) {
        const std::size_t all = DealGrades::With(suits, Grade::Any).size();
        ASSERT_GT(all, 300u) << suits;
        for (Grade g : {Grade::Easy, Grade::Medium, Grade::Hard}) {
            const std::size_t n = DealGrades::With(suits, g).size();
            EXPECT_NEAR(static_cast<double>(n), all / 3.0, 2.0)
                << suits << " " << DealGrades::Name(g);
        }
    }
}

TEST_F(CoachTest, gradeLetters_onlyEMH) {
    EXPECT_EQ(DealGrades::FromLetter('E'), Grade::Easy);
    EXPECT_EQ(DealGrades::FromLetter('M'), Grade::Medium);
    EXPECT_EQ(DealGrades::FromLetter('H'), Grade::Hard);
    for (char bad : {'e', 'X', ' ', '\0'}) EXPECT_FALSE(DealGrades::FromLetter(bad).has_value());
}

TEST_F(CoachTest, aChosenGrade_dealsOnlyDealsOfThatGrade_andShowsInThePauseWindow) {
    StartProgram();  // unseeded: a seeded run deals from its seed, whatever the grade
    for (Grade g : {Grade::Easy, Grade::Hard}) {
        DealGrades::Chosen() = g;
        std::set<std::uint32_t> dealt;
        for (int i = 0; i < 4; ++i) {
            NewGame(2);
            ASSERT_TRUE(DealNumber::Current().has_value());
            EXPECT_EQ(GameFacts::CurrentGrade(), g);
            dealt.insert(*DealNumber::Current());
        }
        EXPECT_EQ(dealt.size(), 4u);  // no repeats while there are others
    }
    EXPECT_EQ(WinStatus::DealText(), "Deal " + std::to_string(*DealNumber::Current()) + " · Hard");
}

TEST_F(CoachTest, theGradeButtons_chooseTheGrade_andARequestedNumberStillWins) {
    ASSERT_TRUE(backend->ClickButton("NewGameButton"));
    backend->Settle();
    ASSERT_EQ(WindowsMenager::ActiveWindowName(), "SelectGame");
    ASSERT_TRUE(backend->ClickButton("GradeMedium"));
    EXPECT_EQ(DealGrades::Chosen(), Grade::Medium);
    backend->Step();
    platform::GameObject* medium = nullptr;
    for (platform::GameObject* o : WindowsMenager::_ActiveWindow().get()->Hierarchy())
        if (o->name() == "GradeMedium") medium = o;
    ASSERT_NE(medium, nullptr);
    EXPECT_EQ(medium->GetComponent<platform::Image>()->sprite, "button");  // shown as chosen
    // A typed deal number is played whatever the grade.
    Key(platform::Key::Digit7);
    Key(platform::Key::Digit7);
    ASSERT_TRUE(backend->ClickButton("OneSuitButton"));
    backend->Settle();
    EXPECT_EQ(DealNumber::Current(), 77u);
}

// --- the deal of the day -------------------------------------------------------------------

TEST_F(CoachTest, dates_readAndWrittenInBothForms) {
    struct Case {
        int y, m, d;
        const char* iso;
        const char* text;
    } cases[] = {
        {1970, 1, 1, "1970-01-01", "1 January 1970"},
        {2026, 12, 24, "2026-12-24", "24 December 2026"},
        {2028, 2, 29, "2028-02-29", "29 February 2028"},
        {2100, 3, 1, "2100-03-01", "1 March 2100"},
    };
    for (const Case& c : cases) {
        const int day = DailyDeal::DayNumber(c.y, c.m, c.d);
        EXPECT_EQ(DailyDeal::IsoDate(day), c.iso);
        EXPECT_EQ(DailyDeal::DateText(day), c.text);
        int back = -1;
        EXPECT_TRUE(DailyDeal::ParseDate(c.iso, back));
        EXPECT_EQ(back, day);
    }
    EXPECT_EQ(DailyDeal::DayNumber(2026, 12, 25) - DailyDeal::DayNumber(2026, 12, 24), 1);
    EXPECT_EQ(DailyDeal::DayNumber(2027, 1, 1) - DailyDeal::DayNumber(2026, 12, 31), 1);
    for (const char* bad : {"", "2026-02-30", "2026-13-01", "26-12-24", "2026-12-24x", "2026/12/24",
                            "1969-12-31", "abcd-ef-gh"}) {
        int day = 7;
        EXPECT_FALSE(DailyDeal::ParseDate(bad, day)) << bad;
        EXPECT_EQ(day, 7);
    }
}

TEST_F(CoachTest, dailyNumber_followsTheDateAlone_aMediumDealOfEachVariant) {
    const int christmas = DailyDeal::DayNumber(2026, 12, 25);
    std::set<std::uint32_t> numbers;
    for (int day = christmas; day < christmas + 30; ++day) {
        for (int suits : {1, 2, 4}) {
            const std::optional<std::uint32_t> n = DailyDeal::Number(day, suits);
            ASSERT_TRUE(n.has_value());
            EXPECT_EQ(DealGrades::Of(suits, *n), Grade::Medium);
            EXPECT_EQ(DailyDeal::Number(day, suits), n);  // the same on every call
            if (suits == 2) numbers.insert(*n);
        }
    }
    EXPECT_GE(numbers.size(), 28u);  // a month of different deals
}

TEST_F(CoachTest, dailyNumber_neverRepeatsWithinAYear_ofEachVariant) {
    // Two years and a bit from a date of the past: no number comes back within 366 days.
    const int first = DailyDeal::DayNumber(2027, 1, 1);
    for (int suits : {1, 2, 4}) {
        std::map<std::uint32_t, int> lastSeen;
        for (int day = first; day < first + 800; ++day) {
            const std::optional<std::uint32_t> n = DailyDeal::Number(day, suits);
            ASSERT_TRUE(n.has_value());
            const auto seen = lastSeen.find(*n);
            if (seen != lastSeen.end()) {
                EXPECT_GE(day - seen->second, 366)
                    << "deal " << *n << " of " << suits << " suits on " << DailyDeal::IsoDate(day)
                    << " and " << DailyDeal::IsoDate(seen->second);
            }
            lastSeen[*n] = day;
        }
    }
}

TEST_F(CoachTest, dailyNumber_isPinnedForFixedDates) {
    struct Case {
        int y, m, d, suits;
        std::uint32_t number;
    } cases[] = {
        // Pinned on the shipped lists of solved deals and their grades: a change of either
        // changes the deal of the day of a date (pin them anew after scripts/grade-deals).
        {2026, 12, 24, 1, 8920},
        {2026, 12, 24, 2, 1426},
        {2026, 12, 24, 4, 3743},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DailyDeal::Number(DailyDeal::DayNumber(c.y, c.m, c.d), c.suits), c.number)
            << c.y << "-" << c.m << "-" << c.d << " " << c.suits;
}

TEST_F(CoachTest, dailyButton_dealsTodaysDeal_aDateChangeKeepsItTheDealOfItsDay) {
    SetDate(2026, 12, 24);
    backend->Step();
    ASSERT_EQ(WindowsMenager::ActiveWindowName(), "StartWindow");
    EXPECT_EQ(Label("DailyDate"), "24 December 2026");
    EXPECT_EQ(Label("DailyStreak2"), "Streak 0");
    ASSERT_TRUE(backend->ClickButton("DailyDeal2"));
    backend->Settle();
    const int day = DailyDeal::DayNumber(2026, 12, 24);
    EXPECT_EQ(General::ChosenGame(), 2);
    EXPECT_EQ(DealNumber::Current(), DailyDeal::Number(day, 2));
    EXPECT_TRUE(DailyDeal::CurrentIsDaily());

    // What the game's record keeps of it: its grade, and that it is the deal of the day.
    const DealFacts facts = FactsOfDeal(2, DealNumber::Current());
    EXPECT_EQ(facts.grade, "Medium");
    EXPECT_TRUE(facts.daily);
    EXPECT_FALSE(FactsOfDeal(4, DealNumber::Current()).daily);
    EXPECT_FALSE(FactsOfDeal(2, *DealNumber::Current() + 1).daily);

    // Midnight passes while playing: the game stays the deal of the 24th.
    SetDate(2026, 12, 25);
    backend->Step();
    EXPECT_TRUE(DailyDeal::CurrentIsDaily());
    EXPECT_EQ(Preferences::DailyGameDay(), day);
    EXPECT_NE(WinStatus::DealText().find("deal of the day, 24 December 2026"), std::string::npos);

    // Back in the start window the button offers the 25th's deal, after a question.
    ASSERT_TRUE(backend->ClickButton("PauseButton"));
    backend->Settle();
    ASSERT_TRUE(backend->ClickButton("MenuButton"));
    backend->Settle();
    backend->Step();
    EXPECT_EQ(Label("DailyDate"), "25 December 2026");
    ASSERT_TRUE(backend->ClickButton("DailyDeal2"));
    backend->Settle();
    ASSERT_EQ(WindowsMenager::ActiveWindowName(), "AreYouSureDailyDeal");
    ASSERT_TRUE(backend->ClickButton("YesButton"));
    backend->Settle();
    EXPECT_EQ(DealNumber::Current(), DailyDeal::Number(day + 1, 2));
    EXPECT_EQ(Preferences::DailyGameDay(), day + 1);
    // The same day again replays the same deal.
    const std::uint32_t first = *DealNumber::Current();
    ASSERT_TRUE(DailyDeal::Start(2));
    NewGame(2);
    EXPECT_EQ(DealNumber::Current(), first);
}

TEST_F(CoachTest, dailyStreak_countsDaysInARow_perVariant_notTheDemosWins) {
    const int d = DailyDeal::DayNumber(2026, 12, 1);
    // Each step: the date, a win of that date's deal (by the demo or not), the streak shown.
    struct Step {
        int day;
        bool byDemo;
        int shown;
    } steps[] = {
        {d, false, 1},     {d, false, 1},  // the same date twice counts once
        {d + 1, true, 1},                  // the demo's win counts for nothing
        {d + 2, false, 1},                 // a day missed: a new streak
        {d + 3, false, 2}, {d + 4, false, 3},
    };
    for (const Step& s : steps) {
        Preferences::DailyGameDay() = s.day;
        Preferences::DailyGameSuits() = 4;
        Preferences::DailyGameNumber() = 4242;
        General::ChosenGame() = 4;
        DealNumber::Current() = 4242;
        DailyDeal::GameWon(4, 4242, s.byDemo);
        const platform::LocalDateTime now{2026, 12, 1 + (s.day - d)};
        platform::LocalDateTime::SetNowForTesting(now);
        EXPECT_EQ(DailyDeal::Streak(4), s.shown) << "day " << s.day - d;
    }
    EXPECT_EQ(DailyDeal::Streak(2), 0);  // another variant's streak is its own
    // Shown while it can still go on (won yesterday), 0 once a day was missed.
    SetDate(2026, 12, 6);
    EXPECT_EQ(DailyDeal::Streak(4), 3);
    SetDate(2026, 12, 7);
    EXPECT_EQ(DailyDeal::Streak(4), 0);
    // A game that is not the deal of the day adds nothing.
    DealNumber::Current() = 1;
    DailyDeal::GameWon(4, 1, false);
    EXPECT_EQ(Preferences::DailyStreak()[2], 3);
}

TEST_F(CoachTest, preferences_keepTheCoachsFields_andABadDateKeepsItsDefault) {
    Preferences::HintsKnowTheWay() = true;
    Preferences::DailyStreak() = {1, 5, 2};
    Preferences::DailyLastWon() = {DailyDeal::DayNumber(2026, 12, 20), 0,
                                   DailyDeal::DayNumber(2026, 12, 23)};
    Preferences::DailyGameDay() = DailyDeal::DayNumber(2026, 12, 24);
    Preferences::DailyGameSuits() = 2;
    Preferences::DailyGameNumber() = 1030;
    const std::string text = Preferences::Serialise();
    EXPECT_NE(text.find("<HintsKnowTheWay>True</HintsKnowTheWay>"), std::string::npos);
    EXPECT_NE(text.find("<DailyLastWon4>2026-12-23</DailyLastWon4>"), std::string::npos);
    ASSERT_TRUE(Preferences::Save());
    backend->Settle();
    StartProgram();
    Preferences::Load();
    EXPECT_TRUE(Preferences::HintsKnowTheWay());
    EXPECT_EQ(Preferences::DailyStreak(), (std::array<int, 3>{1, 5, 2}));
    EXPECT_EQ(Preferences::DailyLastWon()[2], DailyDeal::DayNumber(2026, 12, 23));
    EXPECT_EQ(Preferences::DailyLastWon()[1], 0);
    EXPECT_EQ(Preferences::DailyGameNumber(), 1030u);
    EXPECT_EQ(Preferences::Serialise(), text);

    // A day that is no date keeps what the field had; the other fields are read.
    {
        std::ofstream file(Preferences::PreferencesPath(), std::ios::trunc);
        file
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Preferences><DailyLastWon1>2026-02-30"
               "</DailyLastWon1><DailyStreak1>4</DailyStreak1><DailyGameNumber>x1</DailyGameNumber>"
               "</Preferences>";
    }
    StartProgram();
    EXPECT_EQ(Preferences::DailyLastWon()[0], 0);
    EXPECT_EQ(Preferences::DailyStreak()[0], 4);
    EXPECT_EQ(Preferences::DailyGameNumber(), 0u);
}

// --- the unseen cards ----------------------------------------------------------------------

TEST_F(CoachTest, unseenCards_countFaceDownAndStockCards_bySuitAndRank) {
    ArrangeTable({"#KS #KS QS", "#AH 2H", "#7D #7D #7D 5C", "KH", "", "", "", "", "", "9S"}, 4,
                 {"AS AS AS 2S 2S 3H 3H 4D 4C 5C"});
    const UnseenCards::Counts counts = UnseenCards::Count();
    EXPECT_EQ(counts[4][13], 2);  // two face-down Kings of spades
    EXPECT_EQ(counts[4][12], 0);  // the face-up Queen is seen
    EXPECT_EQ(counts[3][1], 1);
    EXPECT_EQ(counts[2][7], 3);
    EXPECT_EQ(counts[4][1], 3);  // the stock's
    EXPECT_EQ(counts[1][5], 1);  // the stock's five of clubs, not the table's
    EXPECT_EQ(UnseenCards::Total(counts), 6 + 10);

    // The U key opens the panel over the table; it lists counts, never places.
    EXPECT_FALSE(UnseenCards::Open());
    Key(platform::Key::U);
    backend->Step();
    EXPECT_TRUE(UnseenCards::Open());
    platform::GameObject* panel = platform::Runtime::Get().scene().Find("UnseenPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Label("Unseen4_13"), "2");
    EXPECT_EQ(Label("Unseen2_7"), "3");
    EXPECT_EQ(Label("Unseen2_8"), "·");
    EXPECT_EQ(Label("UnseenTitle"), "Cards not yet seen: 16  (U closes)");
    // A press on it closes it.
    ASSERT_TRUE(backend->ClickButton("UnseenPanel"));
    backend->Step();
    EXPECT_FALSE(UnseenCards::Open());
    EXPECT_FALSE(panel->activeSelf());
    // The pause window's button opens it.
    ASSERT_TRUE(backend->ClickButton("PauseButton"));
    backend->Settle();
    ASSERT_TRUE(backend->ClickButton("UnseenCardsButton"));
    backend->Step();
    EXPECT_TRUE(UnseenCards::Open());
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "");
}

// Any window closes the panel: it is not there when the player comes back to the table, and
// never shows over the start window. Back from the pause window returns to the table.
TEST_F(CoachTest, unseenCards_anyWindowClosesThePanel_backFromPauseReturnsToTheTable) {
    ArrangeTable({"#KS #QS JS", "", "", "", "", "", "", "", "", ""}, 1);
    UnseenCards::Open() = true;
    backend->Step();
    platform::GameObject* panel = platform::Runtime::Get().scene().Find("UnseenPanel");
    ASSERT_NE(panel, nullptr);
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"Pause", [this] { ASSERT_TRUE(backend->ClickButton("PauseButton")); }},
        {"Help", [] { WindowsMenager::OpenHelpWindow(); }},
        {"StartWindow", [] { WindowsMenager::OpenStartWindow(); }},
        {"Settings", [] { WindowsMenager::OpenSettingsWindow(); }},
    };
    for (const Case& c : cases) {
        UnseenCards::Open() = true;
        backend->Step();
        ASSERT_TRUE(panel->activeSelf()) << c.name;
        c.open();
        backend->Settle();
        backend->Step();
        EXPECT_FALSE(UnseenCards::Open()) << c.name;
        EXPECT_FALSE(panel->activeSelf()) << c.name;
        Settings::CloseWindow();
        ButtonsActionMenager::Continue();
        backend->Step();
        EXPECT_FALSE(panel->activeSelf()) << c.name << ", back at the table";
    }
    // Back (Escape, the browser's back) from the pause window: the table, the clock running.
    ASSERT_TRUE(backend->ClickButton("PauseButton"));
    backend->Settle();
    ASSERT_EQ(WindowsMenager::ActiveWindowName(), "Pause");
    platform::Runtime::Get().QueueKeyUp(platform::Key::Escape);
    backend->Step();
    backend->Settle();
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "");
    EXPECT_TRUE(General::TableTakesPresses());
}

TEST_F(CoachTest, unseenCards_aOneSuitTable_showsOneRowOnly) {
    ArrangeTable({"#KS #QS JS", "", "", "", "", "", "", "", "", ""}, 1);
    UnseenCards::Open() = true;
    backend->Step();
    EXPECT_EQ(Label("UnseenSuit4"), "♠");
    EXPECT_EQ(Label("UnseenSuit3"), "");
    EXPECT_EQ(Label("Unseen4_12"), "1");
    EXPECT_EQ(Label("Unseen3_12"), "");
}

// --- the best move, shown -----------------------------------------------------------------

TEST_F(CoachTest, bestMove_isOutlinedAsAHint_aDealPointsAtTheStock_thenTheListGoesOn) {
    ArrangeTable({"8S", "9H", "9S", "KD", "KD", "QC", "JC", "10C", "5D", "4D"}, 4,
                 {"AS AS AS 2S 2S 3H 3H 4D 4C 5C"});
    Hint::Refresh();
    ASSERT_GT(Hint::AllElements().size(), 1u);
    // Say the way to the win goes 8S onto 9H.
    BestMove::Show({0, 1});
    EXPECT_TRUE(Hint::SomeElementActive());
    const HintElement* shown = Hint::GetElement(Hint::index());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->What(), General::Board()[0]);
    EXPECT_EQ(shown->Where(), General::Board()[1]);
    // The next Hint goes on through the list.
    ASSERT_TRUE(backend->ClickButton("HintButton"));
    EXPECT_TRUE(Hint::SomeElementActive());
    EXPECT_NE(Hint::GetElement(Hint::index()), shown);

    // A deal: the stock is outlined, no move; the next Hint starts the list and drops it.
    BestMove::Show(solver::Move::Deal());
    EXPECT_FALSE(Hint::SomeElementActive());
    ASSERT_NE(AddCards::NextStockCard(), nullptr);
    EXPECT_TRUE(AddCards::NextStockCard()->selected());
    ASSERT_TRUE(backend->ClickButton("HintButton"));
    EXPECT_FALSE(AddCards::NextStockCard()->selected());
    EXPECT_TRUE(Hint::SomeElementActive());
    EXPECT_EQ(Hint::index(), 0);
}

TEST_F(CoachTest, keyB_withNoWinKnown_saysStillThinking) {
    ArrangeTable({"8S", "9H", "9S", "KD", "KD", "QC", "JC", "10C", "5D", "4D"}, 4);
    Key(platform::Key::B);
    EXPECT_EQ(Coach::Notice(), BestMove::StillThinking);
    backend->Step();
    EXPECT_EQ(Label("CoachNotice"), BestMove::StillThinking);
    // The next action ends the advice.
    ASSERT_TRUE(backend->ClickButton("HintButton"));
    General::Board()[0]->TryMove(General::Board()[2]);
    backend->Settle();
    EXPECT_EQ(Coach::Notice(), "");
    // Without a win known, "Hints know the way" leaves Hint as it was.
    Preferences::HintsKnowTheWay() = true;
    EXPECT_FALSE(BestMove::OnHintPress());
}

// The line of advice lies clear of every card, however long the columns, and of the table's
// buttons.
TEST_F(CoachTest, theNoticeBand_isClearOfTheCardsOfLongColumns_andOfTheButtons) {
    std::string longColumn = "#KS #KS #KS #KS #KS";
    for (const char* card : {"KH", "QH", "JH", "10H", "9H", "8H",  "7H", "6H", "5H", "4H", "3H",
                             "2H", "AH", "KD", "QD",  "JD", "10D", "9D", "8D", "7D", "6D"})
        longColumn += std::string(" ") + card;
    ArrangeTable({longColumn, "9H", "9S", longColumn, "KD", "QC", "JC", longColumn, "5D", "4D"}, 4);
    Key(platform::Key::B);
    backend->Settle();
    platform::GameObject* notice = platform::Runtime::Get().scene().Find("CoachNotice");
    ASSERT_NE(notice, nullptr);
    ASSERT_FALSE(Coach::Notice().empty());
    const platform::Vector3 at = notice->position();
    const platform::Vector2 size = notice->GetComponent<platform::TextLabel>()->size;
    auto meets = [&](platform::Vector3 c, float w, float h) {
        return std::abs(c.x - at.x) < (w + size.x) / 2 && std::abs(c.y - at.y) < (h + size.y) / 2;
    };
    for (const PlayingCard* card : General::Cards()) {
        if (card->TableNumber() < 0 || card->TableNumber() >= 10) continue;
        EXPECT_FALSE(meets(card->CardPosition(), 1.0f, 1.4f)) << "column " << card->TableNumber();
    }
    for (const char* name : {"PauseButton", "UndoButton", "RedoButton", "HintButton"}) {
        platform::GameObject* b = platform::Runtime::Get().scene().Find(name);
        const platform::Vector2 bs = b->GetComponent<platform::Button>()->size;
        EXPECT_FALSE(meets(b->position(), bs.x, bs.y)) << name;
    }
}

TEST_F(CoachTest, hintsKnowTheWay_isASwitchOfTheSettingsWindow) {
    ASSERT_TRUE(backend->ClickButton("SettingsButton"));
    backend->Settle();
    EXPECT_FALSE(Preferences::HintsKnowTheWay());
    ASSERT_TRUE(backend->ClickButton("HintsKnowTheWayToggle"));
    EXPECT_TRUE(Preferences::HintsKnowTheWay());
    platform::GameObject* check = platform::Runtime::Get().scene().Find("HintsKnowTheWayCheck");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->GetComponent<platform::Image>()->sprite, "toggle:on");
}

}  // namespace
