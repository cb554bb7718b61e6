// SPDX-License-Identifier: GPL-3.0-or-later
// The game history: one record for every way a game ends, the list of actions that plays the
// game again to the same table, a continued game that keeps its start, and the text form of
// the list.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/assist/solver_bridge.h"
#include "game/assist/solver_link.h"
#include "game/controller/general.h"
#include "game/controller/table_invariants.h"
#include "game/deals/deal_grades.h"
#include "game/deals/deal_number.h"
#include "game/demo/demo.h"
#include "game/watch/game_replay.h"
#include "hints/hint.h"
#include "history/history.h"
#include "platform/date_time.h"
#include "platform/runtime.h"
#include "scoring/game_record_store.h"
#include "scoring/game_recorder.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "scoring/statistics.h"
#include "support/game_fixture.h"
#include "support/table_snapshot.h"
#include "ui/buttons_action_menager.h"
#include "ui/windows_menager.h"

namespace {

// Reads the history back through a store of its own. A database that cannot be opened gives an
// empty list, which the callers' size checks then report. Several tests take back() as the game
// that ended last, so they depend on the order in which ForEach visits the records.
std::vector<GameRecord> StoredGames() {
    // The history is written by a separate writer, so an ending may still be on its way. Settling
    // first keeps a just finished game from being missed.
    GameRecorder::Settle();
    GameRecordStore store;
    std::vector<GameRecord> games;
    if (!store.Open(GameRecorder::DatabasePath(), true).ok) return games;
    store.ForEach([&](const GameRecord& r) {
        games.push_back(r);
        return true;
    });
    return games;
}

}  // namespace

// The using lines make backend and NewGame public because the ending cases are free functions and
// lambdas that get the fixture as a plain reference. PlayAround makes a game and Replay plays its
// record again.
class GameRecordTest : public GameTest {
  public:
    using GameTest::backend;
    using GameTest::NewGame;
    // Frames until the solver has answered for the table.
    void Think() {
        // Waits at most 2000 rounds, each one frame and at least a millisecond of real time.
        // Running out of rounds is no failure here: PlayToTheWin checks the solver's status
        // afterwards.
        for (int i = 0; i < 2000 && SolverLink::Waiting(); ++i) {
            backend->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        backend->Step();
    }
    // Plays the known solution through the player's own move calls, to the win.
    void PlayToTheWin() {
        // The solver must have answered for this very table before its solution is read. The
        // ASSERT macros leave only this helper, so a caller goes on after a failure and has to
        // check the outcome itself.
        Think();
        ASSERT_EQ(SolverLink::Status(), SolverLink::State::Winnable);
        // The whole solution is copied before the first move, so the loop does not depend on what
        // SolverLink answers once the table changes.
        const std::vector<solver::Move> solution = SolverLink::Solution();
        for (const solver::Move& move : solution) {
            ASSERT_TRUE(solver_bridge::PlayMove(move));
            backend->Settle();
        }
        // The last move ends the game by itself: -1 stands for no game on the table, and no
        // further call is needed to have the win recorded.
        ASSERT_EQ(General::ChosenGame(), -1);
    }
    // Seeded play through the player's calls: hinted moves, deals, undos, a redo now and then.
    void PlayAround(unsigned seed, int actions) {
        // The standard fixes the output of mt19937 for a seed, and plain remainders are used
        // instead of a distribution, whose results may differ between libraries. The same seed on
        // the same deal thus asks for the same actions.
        std::mt19937 r(seed);
        // Stops early when the game ends, so fewer actions than asked for may be played. Callers
        // that need a game still in progress assert it afterwards.
        for (int i = 0; i < actions && General::ChosenGame() > 0; ++i) {
            const unsigned kind = r() % 10;
            // Of ten kinds, 0 to 5 try a hinted move, 6 and 7 deal, 8 undoes and 9 shows a hint
            // and redoes. A kind that cannot be done falls through: with no hints, a 3 deals if
            // cards are left, and otherwise ends in the hint and redo branch.
            if (kind < 6 && !Hint::AllElements().empty()) {
                const HintElement& e = Hint::AllElements()[r() % Hint::AllElements().size()];
                e.What()->TryMove(e.Where());
            } else if (kind < 8 && AddCards::AvailableCards()) {
                AddCards::MoveAdditionalCards();
            } else if (kind == 8) {
                ButtonsActionMenager::HistoryBack();
            } else {
                ButtonsActionMenager::HintShow();
                ButtonsActionMenager::HistoryRedo();
            }
            backend->Settle();
        }
    }
    // A new game of the deal, then the list played on it.
    void Replay(const GameRecord& record) {
        // A record may have no deal number, and without one the starting table cannot be dealt
        // again.
        ASSERT_TRUE(record.deal);
        // The requested number has to be set before NewGame, which deals by it. The variant comes
        // from the record too, since the same number is used with different suit counts.
        DealNumber::Requested() = *record.deal;
        NewGame(record.variant);
        std::vector<RecordedAction> actions;
        ASSERT_TRUE(ParseActions(record.actions, actions));
        for (size_t i = 0; i < actions.size(); ++i) {
            // Each action has to be accepted: one refusal would leave every later action on a
            // different table. Settling after each one gives the next the resting table that
            // PlayAround also had between its actions.
            ASSERT_TRUE(game_replay::Apply(actions[i]))
                << "action " << i << " of " << record.actions;
            backend->Settle();
        }
    }
};

// --- one record for each kind of ending ---------------------------------------------------

struct EndingCase {
    // Becomes the end of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores, as googletest demands.
    const char* name;
    bool solver;
    // Starts a game and brings it to its end. It may leave a following game on the table, which is
    // not finished and so must not show up in the history.
    std::function<void(GameRecordTest&)> play;
    GameResult result;
    bool demo;
};

// GameRecordTest is already a googletest fixture, so only the parameter interface is added here.
class GameRecordEndingTest : public GameRecordTest,
                             public ::testing::WithParamInterface<EndingCase> {
  protected:
    void SetUp() override {
        // Has to be set before the base SetUp runs, or the program would be started without regard
        // to what the case asks for.
        withSolver = GetParam().solver;
        GameRecordTest::SetUp();
    }
};

TEST_P(GameRecordEndingTest, eachEnding_isOneRecordOfItsKind_withTheCountsOfTheGame) {
    // The clock is set before the game starts, so both times in the record can be compared as
    // exact text. The single digits 5 and 9 also show the padding to 21:05:09.
    platform::LocalDateTime::SetNowForTesting(platform::LocalDateTime{2026, 12, 24, 21, 5, 9});
    GetParam().play(*this);
    // Read straight after the play. In the cases that deal a new game these counters may already
    // belong to that one, so they are compared only for the two kinds of win below.
    const int moves = MovesMenager::Value(), points = PointsMenager::Value();
    // Leaving a game ends it; the next game is the one dealt over it.
    const std::vector<GameRecord> games = StoredGames();
    // The new game, restart and lost cases leave a second game on the table. Exactly one record
    // shows that only the ended game was written.
    ASSERT_EQ(games.size(), 1u);
    const GameRecord& g = games[0];
    EXPECT_EQ(g.result, GetParam().result);
    EXPECT_EQ(g.demo, GetParam().demo);
    EXPECT_EQ(g.started, "2026-12-24 21:05:09");
    EXPECT_EQ(g.ended, "2026-12-24 21:05:09");
    EXPECT_TRUE(g.deal.has_value());
    EXPECT_TRUE(g.complete);
    EXPECT_GT(g.moves, 0);
    EXPECT_FALSE(g.actions.empty());
    // The deal's grade as the shipped grade file gives it ("" for a deal it does not name).
    const std::optional<Grade> grade = DealGrades::Of(g.variant, *g.deal);
    EXPECT_EQ(g.grade, grade ? DealGrades::Name(*grade) : "");
    EXPECT_FALSE(g.daily);
    if (GetParam().result == GameResult::Won || GetParam().result == GameResult::Demo) {
        // Nothing was dealt over a won game: the counters still show it.
        EXPECT_EQ(g.moves, moves);
        EXPECT_EQ(g.score, points);
        EXPECT_EQ(General::ChosenGame(), -1);
    }
    // The recorder's own count has to agree with what was read from the database.
    EXPECT_EQ(GameRecorder::RecordCount(), 1);
}

// Leaves deal 7 in progress after up to two moves, so that the ending under test has something to
// record. The hints are read afresh on each turn because a move changes the table they were found
// for.
void TwoHintedMoves(GameRecordTest& t, int suits) {
    DealNumber::Requested() = 7;
    t.NewGame(suits);
    for (int i = 0; i < 2 && !Hint::AllElements().empty(); ++i) {
        Hint::AllElements().front().What()->TryMove(Hint::AllElements().front().Where());
        t.backend->Settle();
    }
}

// Each case runs as a test of its own with a fresh fixture, so the single record found afterwards
// comes from that case alone.
INSTANTIATE_TEST_SUITE_P(
    Endings, GameRecordEndingTest,
    ::testing::Values(EndingCase{"givenUp", false,
                                 [](GameRecordTest& t) {
                                     TwoHintedMoves(t, 2);
                                     ButtonsActionMenager::GiveUp();
                                 },
                                 GameResult::GivenUp, false},
                      EndingCase{"newGame", false,
                                 [](GameRecordTest& t) {
                                     TwoHintedMoves(t, 1);
                                     // The game on the table has one suit and the next one four.
                                     // The record must describe the game that was left, not the
                                     // one chosen.
                                     ButtonsActionMenager::ChoseColors(4);
                                 },
                                 GameResult::NewGame, false},
                      EndingCase{"restart", false,
                                 [](GameRecordTest& t) {
                                     TwoHintedMoves(t, 4);
                                     ButtonsActionMenager::Restart();
                                 },
                                 GameResult::Restarted, false},
                      EndingCase{"lostThenNewGame", false,
                                 [](GameRecordTest& t) {
                                     TwoHintedMoves(t, 4);
                                     General::GameOver();  // as the hint refresh opens it
                                     ButtonsActionMenager::ChoseColors(1);
                                 },
                                 GameResult::Lost, false},
                      EndingCase{"lostThenUndoThenGiveUp_isGivenUp", false,
                                 [](GameRecordTest& t) {
                                     TwoHintedMoves(t, 4);
                                     General::GameOver();
                                     // A lost game is not final while the player can go back:
                                     // closing the message and undoing a move puts it in play
                                     // again, so giving up afterwards replaces Lost as the result.
                                     ButtonsActionMenager::Continue();
                                     ButtonsActionMenager::HistoryBack();  // plays on
                                     ButtonsActionMenager::GiveUp();
                                 },
                                 GameResult::GivenUp, false},
                      EndingCase{"won", true,
                                 [](GameRecordTest& t) {
                                     // The won and demo cases share deal 1 of one suit, which the
                                     // solver has to find winnable. PlayToTheWin stops at once if
                                     // it does not.
                                     DealNumber::Requested() = 1;
                                     t.NewGame(1);
                                     t.PlayToTheWin();
                                 },
                                 GameResult::Won, false},
                      EndingCase{"byTheDemo", true,
                                 [](GameRecordTest& t) {
                                     DealNumber::Requested() = 1;
                                     t.NewGame(1);
                                     t.Think();
                                     ASSERT_TRUE(Demo::Play());
                                     // A limit of 36,000 frames keeps a stuck demo from hanging
                                     // the test. If the limit is reached, the check of the result
                                     // fails instead.
                                     for (int i = 0; i < 60 * 600 && Demo::Playing(); ++i)
                                         t.backend->Step();
                                 },
                                 GameResult::Demo, true}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

TEST_F(GameRecordTest, noGameOnTheTable_leavingRecordsNothing) {
    // Nothing has been started yet, so this first call has no game to end. Of the three calls to
    // GiveUp only the middle one meets a game, hence one record.
    ButtonsActionMenager::GiveUp();
    ButtonsActionMenager::ChoseColors(2);  // from no game: a first game
    ButtonsActionMenager::GiveUp();
    ButtonsActionMenager::GiveUp();  // twice: once recorded
    EXPECT_EQ(StoredGames().size(), 1u);
}

TEST_F(GameRecordTest, undosHintsAndRedos_areCounted) {
    DealNumber::Requested() = 3;
    NewGame(2);
    ASSERT_FALSE(Hint::AllElements().empty());
    // Two requests without a move between them count as two hints, although the table has not
    // changed.
    ButtonsActionMenager::HintShow();
    ButtonsActionMenager::HintShow();
    Hint::AllElements().front().What()->TryMove(Hint::AllElements().front().Where());
    backend->Settle();
    // Undo, redo, undo leaves the table as dealt, yet each step is counted: two undos and one
    // redo.
    ButtonsActionMenager::HistoryBack();
    ButtonsActionMenager::HistoryRedo();
    ButtonsActionMenager::HistoryBack();
    ButtonsActionMenager::GiveUp();
    const std::vector<GameRecord> games = StoredGames();
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].hints, 2);
    EXPECT_EQ(games[0].undos, 2);
    EXPECT_EQ(games[0].redos, 1);
    EXPECT_EQ(games[0].moves, 4);  // the move, its redo and the two undos
}

TEST_F(GameRecordTest, statisticsFile_isTheSameWithTheHistory) {
    // The history adds a file of its own; the statistics count as they always did.
    TwoHintedMoves(*this, 2);
    // Restart ends the first game and deals the second, which GiveUp then ends. That makes two
    // games played in the statistics and two records in the history.
    ButtonsActionMenager::Restart();
    ButtonsActionMenager::GiveUp();
    EXPECT_EQ(Statistics::TwoSuits()->GamesPlayed, 2);
    EXPECT_EQ(Statistics::TwoSuits()->GamesWon, 0);
    EXPECT_EQ(StoredGames().size(), 2u);
}

// --- the list of actions plays the game again ----------------------------------------------

TEST_F(GameRecordTest, listOfActions_replaysToTheSameFinalTable_inEveryVariant) {
    struct Case {
        int suits;
        std::uint32_t deal;
        unsigned seed;
    };
    // Two deals for each number of suits, each with its own seed, so the six lists of actions do
    // not share one pattern of play.
    const Case cases[] = {{1, 11, 1}, {1, 12, 2}, {2, 21, 3}, {2, 22, 4}, {4, 41, 5}, {4, 42, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE("deal " + std::to_string(c.deal) + " of " + std::to_string(c.suits) +
                     " suits");
        DealNumber::Requested() = c.deal;
        NewGame(c.suits);
        PlayAround(c.seed, 120);
        // Table and counters are taken before GiveUp, because they describe the game only while it
        // is still on the table.
        const std::vector<std::string> before = TableSnapshot();
        const int moves = MovesMenager::Value(), points = PointsMenager::Value();
        ButtonsActionMenager::GiveUp();
        const std::vector<GameRecord> games = StoredGames();
        ASSERT_FALSE(games.empty());
        // The history grows through the loop, as each replay is given up and recorded too: one
        // game is stored at this point in the first case, three in the second. Only the last
        // belongs to the play just made.
        const GameRecord record = games.back();
        EXPECT_TRUE(record.complete);
        Replay(record);
        // The text form has no token for a redo, so moves, deals and undos alone must lead back to
        // the same table, and to the same moves and points below.
        EXPECT_EQ(SnapshotDifference(TableSnapshot(), before), "");
        EXPECT_EQ(MovesMenager::Value(), moves);
        EXPECT_EQ(PointsMenager::Value(), points);
        // Ends the replayed game, so that the next case starts from an empty table.
        ButtonsActionMenager::GiveUp();
    }
}

class GameRecordSolverTest : public GameRecordTest {
  protected:
    void SetUp() override {
        withSolver = true;
        GameRecordTest::SetUp();
    }
};

TEST_F(GameRecordSolverTest, wonGame_replaysToTheWin) {
    DealNumber::Requested() = 1;
    NewGame(1);
    PlayToTheWin();
    const std::vector<GameRecord> games = StoredGames();
    ASSERT_EQ(games.size(), 1u);
    // Leaves the won game through the menu before the same deal is started again.
    ButtonsActionMenager::Menu();
    Replay(games[0]);
    // All 104 cards have been gathered: eight complete runs of 13.
    EXPECT_EQ(PlayingCard::GatherCounter(), 8);
    EXPECT_EQ(General::ChosenGame(), -1);  // the replayed win ended the game as the first did
}

TEST_F(GameRecordTest, actionsThatDoNotFitTheTable_areRefused_andLeaveItConsistent) {
    // A list from a damaged or hostile history: any card, any column, deals and undos at any
    // time. Each is taken or refused; the table stays whole either way.
    DealNumber::Requested() = 17;
    NewGame(4);
    std::mt19937 r(30);
    int taken = 0;
    for (int i = 0; i < 3000; ++i) {
        RecordedAction a;
        const unsigned kind = r() % 8;
        // One action in eight is a deal, one an undo and the other six are moves.
        a.kind = kind == 0   ? RecordedAction::Kind::Deal
                 : kind == 1 ? RecordedAction::Kind::Undo
                             : RecordedAction::Kind::Move;
        // Card and column stay within the ranges the text form allows, 0 to 103 and 0 to 9. What
        // is tested is therefore the table's refusal of a move and not the parser's.
        a.card = static_cast<int>(r() % 104);
        a.column = static_cast<int>(r() % 10);
        taken += game_replay::Apply(a);
        // Settling only at every fiftieth action lets most of them arrive while earlier ones may
        // still be moving. The check below runs after each action, settled or not.
        if (i % 50 == 0) backend->Settle();
        const std::string wrong = table_invariants::Check();
        ASSERT_EQ(wrong, "") << "after action " << i;
    }
    // Without this the test would also pass if every action were refused and the table never
    // changed.
    EXPECT_GT(taken, 0);
}

// --- a game continued in a new run ---------------------------------------------------------

TEST_F(GameRecordTest, continuedGame_keepsItsStartTimeAndActions) {
    platform::LocalDateTime::SetNowForTesting(platform::LocalDateTime{2026, 1, 2, 3, 4, 5});
    DealNumber::Requested() = 5;
    NewGame(2);
    PlayAround(9, 30);
    ASSERT_GT(General::ChosenGame(), 0);
    // Quitting is what leaves the game and its record on disk. The next start gets a clock one day
    // later, so the start time can only come from the first run.
    platform::Runtime::Get().ApplicationQuit();
    StartProgram([] {
        platform::LocalDateTime::SetNowForTesting(platform::LocalDateTime{2026, 1, 3, 10, 0, 0});
    });
    ASSERT_TRUE(backend->ClickButton("Continue"));
    backend->Settle();
    // Plays on with another seed, so the final list holds actions from both runs and the replay
    // fails if either part is lost.
    PlayAround(10, 30);
    const std::vector<std::string> before = TableSnapshot();
    ButtonsActionMenager::GiveUp();
    const std::vector<GameRecord> games = StoredGames();
    // Quitting does not end a game: two runs of the program give one record.
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].started, "2026-01-02 03:04:05");
    EXPECT_EQ(games[0].ended, "2026-01-03 10:00:00");
    EXPECT_TRUE(games[0].complete);
    Replay(games[0]);
    EXPECT_EQ(SnapshotDifference(TableSnapshot(), before), "");
}

TEST_F(GameRecordTest, continuedGame_withTheRecordOfAnotherGame_startsAnewWithoutItsPast) {
    DealNumber::Requested() = 5;
    NewGame(2);
    PlayAround(9, 10);
    const int moves = MovesMenager::Value();
    ASSERT_GT(moves, 0);
    platform::Runtime::Get().ApplicationQuit();
    // A record of some other deal (the saved game went on without it, say).
    {
        // Written after the quit, which would otherwise replace it, and before the start that
        // reads it. The text is well formed and the variant fits. Only deal 6 differs from the
        // saved game's deal 5, and that alone must make the recorder turn it down.
        std::ofstream(GameRecorder::ProgressPath(), std::ios::trunc)
            << "spider-patience game in progress 1\nstarted 2020-01-01 00:00:00\nvariant 2\ndeal "
               "6\n"
               "undos 0\nhints 0\nredos 0\ncomplete 1\nactions \n";
    }
    StartProgram();
    ASSERT_TRUE(backend->ClickButton("Continue"));
    ButtonsActionMenager::GiveUp();
    const std::vector<GameRecord> games = StoredGames();
    ASSERT_EQ(games.size(), 1u);
    EXPECT_NE(games[0].started, "2020-01-01 00:00:00");
    EXPECT_FALSE(games[0].complete);  // its first moves are not known
    // The number comes from the saved game, not from the rejected file. An empty deal would also
    // fail this comparison.
    EXPECT_EQ(games[0].deal, 5u);
}

TEST_F(GameRecordTest, damagedRecordOfTheGameInProgress_isIgnored_theGameGoesOnRecordedFromNow) {
    // Whatever the file holds, the continued game is played and recorded without a past it
    // cannot vouch for; a record of this very game that does not account for its moves keeps
    // the start time only.
    const std::string header = "spider-patience game in progress 1\n";
    // A head that fits the game on the table, deal 5 of two suits, so that each case built on it
    // fails for the one thing added after it.
    const std::string start = "started 2020-01-01 00:00:00\nvariant 2\ndeal 5\ncomplete 1\n";
    // In the only case that keeps the start, the list parses as two actions but does not account
    // for the moves made. The others cannot be read at all: x is no token, 99999999999 does not
    // fit 32 bits, and replacing one character of the 5000 gives a good first token followed by
    // one that is far too long.
    const struct {
        std::string text;
        bool keepsStart;
    } cases[] = {
        {"", false},
        {"not the header\n" + start + "actions \n", false},
        {header + start, false},  // no actions
        {header + start + "actions 1>2 x\n", false},
        {header + start + "actions 1>2 d\nundos -9\n", true},
        {header + "started 2020-01-01 00:00:00\nvariant 2\ndeal 99999999999\nactions \n", false},
        {header + "variant 2\ndeal 5\nactions \n", false},  // no start
        {header + std::string(3000, '\0'), false},
        {header + start + "actions " + std::string(70000, 'd') + "\n",
         false},  // not one token a deal
        {header + start + "actions " + std::string(5000, 'd').replace(1, 1, " ") + "\n", false},
    };
    for (const auto& [text, keepsStart] : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        StartProgram();
        DealNumber::Requested() = 5;
        NewGame(2);
        PlayAround(3, 6);
        ASSERT_GT(General::ChosenGame(), 0);
        platform::Runtime::Get().ApplicationQuit();
        // Binary mode writes the zero bytes and line ends just as they stand in the case.
        std::ofstream(GameRecorder::ProgressPath(), std::ios::binary | std::ios::trunc) << text;
        StartProgram();
        ASSERT_TRUE(backend->ClickButton("Continue"));
        // The history is kept from case to case, so each case looks for exactly one more record
        // than before.
        const int before = static_cast<int>(StoredGames().size());
        ButtonsActionMenager::GiveUp();
        const std::vector<GameRecord> games = StoredGames();
        ASSERT_EQ(static_cast<int>(games.size()), before + 1);
        // Compares two truth values, so it fails both when a start time is wrongly kept and when
        // it is wrongly dropped.
        EXPECT_EQ(games.back().started == "2020-01-01 00:00:00", keepsStart);
        // The head says complete 1, but that must not be believed when the list does not cover the
        // game.
        EXPECT_FALSE(games.back().complete);
        EXPECT_GE(games.back().undos, 0);
    }
}

// --- the text form of the list --------------------------------------------------------------

TEST(GameRecordActionsTest, textForm_roundTripsAndRefusesWhatIsNotAnAction) {
    // Holds the lowest and highest card and column, 0>0 and 103>9. Stored columns count from 0,
    // unlike those in the exported history.
    const std::vector<RecordedAction> list = {{RecordedAction::Kind::Move, 12, 3},
                                              {RecordedAction::Kind::Deal},
                                              {RecordedAction::Kind::Undo},
                                              {RecordedAction::Kind::Move, 0, 0},
                                              {RecordedAction::Kind::Move, 103, 9}};
    EXPECT_EQ(ActionsText(list), "12>3 d u 0>0 103>9");
    std::vector<RecordedAction> read;
    EXPECT_TRUE(ParseActions("12>3 d u 0>0 103>9", read));
    EXPECT_EQ(read, list);
    // The list still holds five actions from the call before. An empty text is valid and has to
    // clear them.
    EXPECT_TRUE(ParseActions("", read));
    EXPECT_TRUE(read.empty());
    // Just past the limits are card 104 and column 10. The rest break the form: a sign, a missing
    // half, a third number, a capital letter, or a space that does not stand singly between two
    // tokens.
    const char* bad[] = {"104>1", "1>10", "-1>2",  "x",      "1>", ">1",   "1>2  d",
                         " d",    "d ",   "1>2>3", "1234>1", "D",  "1 > 2"};
    for (const char* text : bad) EXPECT_FALSE(ParseActions(text, read)) << text;
}

TEST(GameRecordActionsTest, resultTexts_roundTrip) {
    for (GameResult r : {GameResult::Won, GameResult::Lost, GameResult::GivenUp,
                         GameResult::NewGame, GameResult::Restarted, GameResult::Demo})
        EXPECT_EQ(ParseResult(ResultText(r)), r);
    // Result texts are matched with their case, and an unknown one gives no value instead of some
    // default result.
    EXPECT_EQ(ParseResult("Won"), std::nullopt);
}
