// SPDX-License-Identifier: GPL-3.0-or-later
// The history window: opened from the start window by its button and by Y, its rows, filters
// and pages by pointer and keys, Play this deal again, Watch (pace, pause, step, any key stops
// it, the game in progress comes back, nothing is counted), the export as CSV read back by
// Python's csv module, and the notice of a damaged history.
#include "ui/history_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "cards/playing_card.h"
#include "game/assist/solver_bridge.h"
#include "game/assist/solver_link.h"
#include "game/controller/general.h"
#include "game/deals/deal_number.h"
#include "game/scene/window_title.h"
#include "game/watch/game_watch.h"
#include "hints/hint.h"
#include "platform/controls.h"
#include "platform/file_writer.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "scoring/game_record_csv.h"
#include "scoring/game_record_writer.h"
#include "scoring/game_recorder.h"
#include "scoring/moves_menager.h"
#include "scoring/statistics.h"
#include "support/game_fixture.h"
#include "support/table_snapshot.h"
#include "ui/buttons_action_menager.h"
#include "ui/window_focus.h"
#include "ui/windows_menager.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

class HistoryWindowTest : public GameTest {
  protected:
    // A game of the deal with a few hinted moves, then left as `leave` leaves it.
    void PlayAndLeave(int suits, std::uint32_t deal, int moves, void (*leave)()) {
        DealNumber::Requested() = deal;
        NewGame(suits);
        for (int i = 0; i < moves && !Hint::AllElements().empty(); ++i) {
            Hint::AllElements().front().What()->TryMove(Hint::AllElements().front().Where());
            backend->Settle();
        }
        leave();
        backend->Settle();
    }
    void OpenFromStart() {
        WindowsMenager::OpenStartWindow();
        backend->Settle();
        backend->RunSeconds(0.3f);
        ASSERT_TRUE(backend->ClickButton("HistoryButton"));
        backend->Settle();
        backend->RunSeconds(0.3f);
        ASSERT_TRUE(HistoryWindow::IsOpen());
    }
    void Key(const char* name) {
        platform::KeyPress press;
        ASSERT_TRUE(platform::ParseKeyPress(name, press));
        platform::Runtime::Get().QueueKeyDown(press);
        backend->Step();
    }
    static std::string Text(const std::string& name) {
        platform::GameObject* window = WindowsMenager::_ActiveWindow().get();
        platform::GameObject* o = window ? window->FindInHierarchy(name) : nullptr;
        auto* label = o ? o->GetComponent<platform::TextLabel>() : nullptr;
        return label ? label->text : "(none)";
    }
    static bool Interactable(const std::string& name) {
        platform::GameObject* window = WindowsMenager::_ActiveWindow().get();
        platform::GameObject* o = window ? window->FindInHierarchy(name) : nullptr;
        auto* button = o ? o->GetComponent<platform::Button>() : nullptr;
        return button && button->interactable;
    }
};

TEST_F(HistoryWindowTest, opensByItsButtonAndByY_listsTheGamesNewestFirst) {
    PlayAndLeave(1, 101, 3, ButtonsActionMenager::GiveUp);
    PlayAndLeave(2, 202, 2, ButtonsActionMenager::Restart);
    ButtonsActionMenager::GiveUp();
    OpenFromStart();
    ASSERT_EQ(HistoryWindow::View().total, 3);
    EXPECT_EQ(Text("PageText"), "1\u20133 of 3");
    // Newest first: the restarted game's second deal, given up, then the restart, then the first.
    EXPECT_EQ(Text("Row0Result"), "Given up");
    EXPECT_EQ(Text("Row1Result"), "Restart");
    EXPECT_EQ(Text("Row1Deal"), "202");
    EXPECT_EQ(Text("Row1Variant"), "2 suits");
    EXPECT_EQ(Text("Row2Deal"), "101");
    EXPECT_EQ(Text("Row2Moves"), "3");
    ASSERT_NE(WindowsMenager::_ActiveWindow()->FindInHierarchy("Row3"), nullptr);
    EXPECT_FALSE(WindowsMenager::_ActiveWindow()->FindInHierarchy("Row3")->activeSelf());
    EXPECT_FALSE(Interactable("OlderButton"));
    EXPECT_NE(Text("HistorySummary").find("Left by New game: 0, by Restart: 1"), std::string::npos)
        << Text("HistorySummary");

    // Back, then the Y key in the start window.
    ASSERT_TRUE(backend->ClickButton("HistoryBackButton"));
    backend->Settle();
    backend->RunSeconds(0.3f);
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "StartWindow");
    Key("y");
    backend->Settle();
    EXPECT_TRUE(HistoryWindow::IsOpen());
    // The back key leads to the start window too.
    platform::Runtime::Get().QueueKeyUp(platform::Key::Escape);
    backend->Step();
    backend->Settle();
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "StartWindow");
}

TEST_F(HistoryWindowTest, filtersPagesAndTheChoice_byPointerAndKeys) {
    for (int i = 0; i < 10; ++i)
        PlayAndLeave(i % 2 ? 4 : 1, 300 + i, 1, ButtonsActionMenager::GiveUp);
    OpenFromStart();
    EXPECT_EQ(HistoryWindow::View().total, 10);
    EXPECT_TRUE(Interactable("OlderButton"));
    EXPECT_FALSE(Interactable("NewerButton"));
    ASSERT_TRUE(backend->ClickButton("OlderButton"));
    EXPECT_EQ(Text("PageText"), "9\u201310 of 10");
    Key("left");
    EXPECT_EQ(HistoryWindow::View().offset, 0);
    // Down past the page's last row turns the page.
    for (int i = 0; i < 8; ++i) Key("down");
    EXPECT_EQ(HistoryWindow::View().offset, 8);
    EXPECT_EQ(HistoryWindow::Chosen(), 0);
    Key("up");
    EXPECT_EQ(HistoryWindow::View().offset, 0);
    EXPECT_EQ(HistoryWindow::Chosen(), 7);
    // The variant filter: by its button (all, 1, 2, 4 suits) and by the digits.
    ASSERT_TRUE(backend->ClickButton("VariantFilter"));
    EXPECT_EQ(Text("VariantFilter"), "1 suit");
    EXPECT_EQ(HistoryWindow::View().total, 5);
    Key("4");
    EXPECT_EQ(HistoryWindow::Filter().variant, 4);
    EXPECT_EQ(Text("Row0Variant"), "4 suits");
    Key("0");
    EXPECT_EQ(HistoryWindow::View().total, 10);
    // The result filter: no game was won.
    ASSERT_TRUE(backend->ClickButton("ResultFilter"));
    EXPECT_EQ(Text("ResultFilter"), "Won");
    EXPECT_EQ(HistoryWindow::View().total, 0);
    // Games are kept, only none under these filters; Export (the whole history) still works.
    EXPECT_EQ(Text("PageText"), "No games match these filters");
    EXPECT_FALSE(Interactable("PlayAgainButton"));
    EXPECT_TRUE(Interactable("ExportButton"));
    Key("r");
    EXPECT_EQ(Text("ResultFilter"), "Lost");
    for (int i = 0; i < 5; ++i) Key("r");  // round to all results
    EXPECT_EQ(Text("ResultFilter"), "All results");
    // A row chosen by a press on it.
    ASSERT_TRUE(backend->ClickButton("Row3Back"));
    EXPECT_EQ(HistoryWindow::Chosen(), 3);
    // The graph kinds.
    EXPECT_EQ(HistoryWindow::View().graph.rfind("graph:Win rate", 0), 0u);
    ASSERT_TRUE(backend->ClickButton("GraphKind"));
    EXPECT_EQ(HistoryWindow::View().graph.rfind("graph:Time of won games", 0), 0u);
    Key("g");
    EXPECT_EQ(HistoryWindow::View().graph.rfind("graph:Moves of won games", 0), 0u);
}

// Tab and Shift+Tab move the focus frame and nothing else: no filter, no graph changes.
TEST_F(HistoryWindowTest, tabMovesOnlyTheFocusFrame) {
    PlayAndLeave(1, 101, 3, ButtonsActionMenager::GiveUp);
    OpenFromStart();
    const std::string graph = HistoryWindow::View().graph;
    for (const char* key : {"tab", "shift+tab"}) {
        const platform::Button* before = WindowFocus::Focused();
        Key(key);
        EXPECT_EQ(Text("ResultFilter"), "All results") << key;
        EXPECT_EQ(HistoryWindow::View().graph, graph) << key;
        EXPECT_NE(WindowFocus::Focused(), before) << key;
    }
}

TEST_F(HistoryWindowTest, playThisDealAgain_dealsTheChosenGamesDeal) {
    PlayAndLeave(4, 4242, 2, ButtonsActionMenager::GiveUp);
    PlayAndLeave(1, 77, 1, ButtonsActionMenager::GiveUp);
    OpenFromStart();
    Key("down");  // the older game, deal 4242
    ASSERT_TRUE(backend->ClickButton("PlayAgainButton"));
    backend->Settle();
    EXPECT_EQ(General::ChosenGame(), 4);
    EXPECT_EQ(DealNumber::Current(), 4242u);
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "");
    EXPECT_EQ(Statistics::FourSuits()->GamesPlayed, 2);  // a game started, as any new game
}

TEST_F(HistoryWindowTest, watch_replaysWithPacePauseAndStep_andPutsTheGameInProgressBack) {
    PlayAndLeave(2, 555, 6, ButtonsActionMenager::GiveUp);
    // A game in progress, left for the menu.
    DealNumber::Requested() = 9;
    NewGame(4);
    Hint::AllElements().front().What()->TryMove(Hint::AllElements().front().Where());
    backend->Settle();
    const std::vector<std::string> inProgress = TableSnapshot();
    const int moves = MovesMenager::Value();
    const std::string statistics = (GameRecorder::Settle(), platform::FileWriter::WaitIdle(),
                                    ReadFile(Statistics::StatisticsPath()));
    OpenFromStart();
    // The clock stands while a window is shown: the save as it is now is the one to keep.
    General::SaveGame();
    platform::FileWriter::WaitIdle();
    const std::string saved = ReadFile(General::SavedGamePath());
    ASSERT_TRUE(Interactable("WatchButton"));
    ASSERT_TRUE(backend->ClickButton("WatchButton"));
    ASSERT_TRUE(GameWatch::Active());
    // During the opening deal no card in flight is drawn over the strip's buttons.
    for (int frame = 0; frame < 30; ++frame) {
        backend->Step();
        for (const char* name : {"WatchFasterButton", "WatchStopButton"}) {
            const platform::GameObject* button = platform::Runtime::Get().scene().Find(name);
            ASSERT_NE(button, nullptr) << name;
            for (const PlayingCard* card : General::Cards()) {
                const platform::GameObject* o = platform::Runtime::Get().scene().Find(card->ID());
                if (!o) continue;
                ASSERT_GT(o->position().z, button->position().z) << name << " frame " << frame;
            }
        }
    }
    EXPECT_EQ(DealNumber::Current(), 555u);
    EXPECT_EQ(WindowTitle(), "Spider Patience — deal 555, two suits");
    EXPECT_EQ(GameWatch::ActionCount(), 6);
    // Paused: nothing moves on; Step plays one action.
    ASSERT_TRUE(backend->ClickButton("WatchPauseButton"));
    EXPECT_TRUE(GameWatch::Paused());
    backend->RunSeconds(3);
    EXPECT_EQ(GameWatch::NextAction(), 0);
    ASSERT_TRUE(backend->ClickButton("WatchStepButton"));
    EXPECT_EQ(GameWatch::NextAction(), 1);
    EXPECT_EQ(MovesMenager::Value(), 1);
    // Playing on, faster, to the last action; the last table stays a moment.
    ASSERT_TRUE(backend->ClickButton("WatchFasterButton"));
    EXPECT_LT(GameWatch::Pace(), GameWatch::Paces[GameWatch::DefaultPace]);
    ASSERT_TRUE(backend->ClickButton("WatchPauseButton"));
    for (int i = 0; i < 600 && GameWatch::NextAction() < GameWatch::ActionCount(); ++i)
        backend->Step();
    EXPECT_TRUE(GameWatch::Active());
    EXPECT_EQ(GameWatch::NextAction(), 6);
    EXPECT_EQ(MovesMenager::Value(), 6);
    // Any key stops it.
    Key("h");
    EXPECT_FALSE(GameWatch::Active());
    backend->Settle();
    EXPECT_TRUE(HistoryWindow::IsOpen());
    EXPECT_EQ(General::ChosenGame(), 4);
    EXPECT_EQ(MovesMenager::Value(), moves);
    EXPECT_EQ(DealNumber::Current(), 9u);
    // Watching counted nothing and saved nothing over the game in progress.
    GameRecorder::Settle();
    platform::FileWriter::WaitIdle();
    EXPECT_TRUE(ReadFile(Statistics::StatisticsPath()) == statistics);
    const std::string after = ReadFile(General::SavedGamePath());
    EXPECT_TRUE(after == saved) << after.substr(0, 400) << "\n" << saved.substr(0, 400);
    ButtonsActionMenager::Menu();
    backend->Settle();
    ASSERT_TRUE(backend->ClickButton("Continue"));
    backend->Settle();
    EXPECT_EQ(SnapshotDifference(TableSnapshot(), inProgress), "");
    EXPECT_EQ(GameRecorder::RecordCount(), 1);
}

TEST_F(HistoryWindowTest, watchingAWonGame_endsWithoutAWinWindow_andCountsNoWin) {
    withSolver = true;
    StartProgram();
    DealNumber::Requested() = 1;
    NewGame(1);
    for (int i = 0; i < 2000 && SolverLink::Waiting(); ++i) {
        backend->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    backend->Step();
    ASSERT_EQ(SolverLink::Status(), SolverLink::State::Winnable);
    for (const solver::Move& move : std::vector<solver::Move>(SolverLink::Solution())) {
        ASSERT_TRUE(solver_bridge::PlayMove(move));
        backend->Settle();
    }
    ASSERT_EQ(Statistics::OneSuit()->GamesWon, 1);
    ButtonsActionMenager::Menu();
    OpenFromStart();
    ASSERT_TRUE(backend->ClickButton("WatchButton"));
    for (int i = 0; i < 600 && GameWatch::NextAction() < GameWatch::ActionCount(); ++i)
        backend->RunSeconds(1);
    EXPECT_EQ(PlayingCard::GatherCounter(), 8);
    EXPECT_NE(WindowsMenager::ActiveWindowName(), "WinGame");
    backend->RunSeconds(GameWatch::EndPause + 1);
    EXPECT_FALSE(GameWatch::Active());
    EXPECT_TRUE(HistoryWindow::IsOpen());
    EXPECT_EQ(Statistics::OneSuit()->GamesWon, 1);
    EXPECT_EQ(GameRecorder::RecordCount(), 1);
}

TEST_F(HistoryWindowTest, export_writesCsvThatPythonsCsvModuleReadsBack) {
    PlayAndLeave(1, 11, 3, ButtonsActionMenager::GiveUp);
    PlayAndLeave(2, 22, 0, ButtonsActionMenager::GiveUp);
    PlayAndLeave(4, 44, 2, ButtonsActionMenager::Restart);
    ButtonsActionMenager::GiveUp();
    OpenFromStart();
    ASSERT_TRUE(backend->ClickButton("ExportButton"));
    GameRecorder::Settle();
    backend->Step();
    const std::string path = GameRecorder::DefaultExportPath();
    EXPECT_EQ(Text("HistoryStatus"), "Exported 4 games to " + path);
    // Python's csv module reads the file as a spreadsheet would: the header, then one row a
    // game with the fields as stored.
    const std::string check = dataDir.str() + "/check.py";
    std::ofstream(check) << R"(import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    rows = list(csv.reader(f))
assert rows[0][:3] == ['id', 'started', 'ended'], rows[0]
assert rows[0][-1].startswith('actions (card moved > column 1-10'), rows[0][-1]
assert len(rows) == 5, len(rows)
assert all(len(r) == len(rows[0]) for r in rows)
games = [dict(zip(rows[0][:-1] + ['actions'], r)) for r in rows[1:]]
assert [g['deal'] for g in games] == ['11', '22', '44', '44'], [g['deal'] for g in games]
assert [g['result'] for g in games] == ['given up', 'given up', 'restart', 'given up']
assert games[0]['variant'] == '1' and games[0]['moves'] == '3'
assert len(games[0]['actions'].split(' ')) == 3, games[0]['actions']
assert games[1]['actions'] == ''
print('ok')
)";
    const std::string command =
        "python3 " + check + " " + path + " > " + dataDir.str() + "/out.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(dataDir.str() + "/out.txt");
    EXPECT_EQ(ReadFile(dataDir.str() + "/out.txt"), "ok\n");
}

TEST(HistoryCsvTest, fields_areQuoted_andFormulasStayText) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"plain", "\"plain\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""},
                 {"a,b", "\"a,b\""},     {"=1+2", "\"'=1+2\""},
                 {"+3", "\"'+3\""},      {"-4", "\"'-4\""},
                 {"@SUM", "\"'@SUM\""},  {"line\nbreak", "\"line\nbreak\""},
                 {"", "\"\""},           {"\u00e9t\u00e9", "\"\u00e9t\u00e9\""}};
    for (const auto& c : cases) EXPECT_EQ(CsvField(c.in), c.out) << c.in;
    EXPECT_EQ(CsvField("-4", false), "\"-4\"");  // a number stays a number
    EXPECT_EQ(CsvHeader().substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(HistoryWindowTest, damagedHistory_isSetAside_withANotice_andTheGamePlaysOn) {
    // Written while no program has it open (the fixture's start opened a new history).
    GameRecordWriter::Reset();  // the history closed, as after a quit
    std::filesystem::remove(GameRecorder::DatabasePath() + "-wal");
    std::filesystem::remove(GameRecorder::DatabasePath() + "-shm");
    std::ofstream(GameRecorder::DatabasePath(), std::ios::binary | std::ios::trunc)
        << std::string(5000, '\x17');
    StartProgram();
    GameRecorder::Settle();
    backend->Step();
    EXPECT_NE(GameRecorder::Notice().find("was damaged"), std::string::npos)
        << GameRecorder::Notice();
    platform::GameObject* notice = platform::Runtime::Get().scene().Find("HistoryNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetComponent<platform::TextLabel>()->text, GameRecorder::Notice());
    EXPECT_TRUE(platform::Files::FileExists(GameRecorder::DatabasePath() + ".rejected"));
    PlayAndLeave(2, 8, 1, ButtonsActionMenager::GiveUp);
    OpenFromStart();
    EXPECT_EQ(HistoryWindow::View().total, 1);
    EXPECT_EQ(Text("HistoryStatus"), GameRecorder::Notice());
}
