// SPDX-License-Identifier: GPL-3.0-or-later
// The game controller's lifecycle: start-up, new game, restart, win, game over, pause, quit.
// It carries them out over the table's parts (the cards, the stock, the hints, the undo
// history, the counters, the windows), which it calls and which do not call it.
#include <algorithm>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/deals/deal_number.h"
#include "game/demo/demo_record.h"
#include "game/game.h"
#include "game/game_hooks.h"
#include "hints/hint.h"
#include "history/history.h"
#include "log/debug.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "save/data_file.h"
#include "save/preferences.h"
#include "scoring/game_recorder.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "scoring/statistics.h"
#include "scoring/time_menager.h"
#include "ui/audio_menager.h"
#include "ui/motion_setting.h"
#include "ui/settings.h"
#include "ui/windows_menager.h"

namespace {

// The face templates when no controller has started (tests that build cards directly): the
// default template names, which nothing changes.
General& Controller() {
    static General fallback;
    return General::Me() ? *General::Me() : fallback;
}

}  // namespace

void General::Start() {
    SavedGamePath() = data_file::PathOf("game.xml");
    Me() = this;
    Game::Current().changes.Listen(GameChange::CardBackChanged,
                                   &General::RefreshBackCardsGraphicsInDiesplayedCards);
    ChosenGame() = -1;
    PlayingCard::ChangeBottom(Bottom1);
    Settings::Load();
    Preferences::Load();
    MotionSetting::Apply();
    Statistics::Load();
    LoadGame();
    GameRecorder::Open();
    GameRecorder::GameContinued();
    WindowsMenager::OpenStartWindow();
    RequestBanner();
    HideBanner();
}

void General::InitGame(int Game) {
    GameRecorder::GameStarting(GameResult::NewGame);
    if (Statistics* record = Statistics::ForGame(Game)) record->NewGameStarted();
    ChosenGame() = Game;
    ChosenCard() = nullptr;  // it would point at a card of the game being cleared
    ClearGame();
    DemoRecord::UsedThisGame() = false;
    GameHooks::NewDeal();
    DealNumber::Prepare(Game);  // seeds the shuffle of the cards built next
    Controller().InitColors(ChosenGame());
    InitBoard();
    ShuffleCards();
    Deal();
    Hint::Refresh();
    TimeMenager::ResumeTimer();
    GameRecorder::GameStarted();
    Game::Current().changes.Tell(GameChange::TableChanged);
}

void General::ClearGame() {
    if (Cards().empty()) return;
    Hint::ForgetTables();
    History::ClearAll();
    DestroyAllCards();
    Cards().clear();
    RetireRecords();
    PlayingCard::CountersReset();
    TimeMenager::Reset();
    PointsMenager::Reset();
    MovesMenager::Reset();
    AddCards::ResetCounter();
    Game::Current().changes.Tell(GameChange::TableChanged);
}

void General::Deal() {
    AudioMenager::Deal();
    if (Cards().size() < 104) {
        Debug::LogError("ERROR: only " + std::to_string(Cards().size()) + " cards to deal");
        return;
    }
    struct Group {
        int first, count;
        bool faceUp;
        int firstColumn;
    };
    static constexpr Group groups[] = {{0, 10, false, 0},  {10, 10, false, 0}, {20, 10, false, 0},
                                       {30, 10, false, 0}, {40, 4, false, 0},  {44, 6, true, 4},
                                       {50, 4, true, 0}};
    for (const Group& g : groups) {
        for (int k = 0; k < g.count; ++k) {
            PlayingCard* card = Cards()[static_cast<size_t>(g.first + k)];
            card->SetVisible(g.faceUp);
            card->Instantiate(g.firstColumn + k);
        }
    }
    AddCards::DealAdditionalCards();
    PlayingCard::ValueForDelay() = 0;
}

void General::Restart() {
    GameRecorder::GameStarting(GameResult::Restarted);
    if (Statistics* record = Statistics::ForGame(ChosenGame())) record->NewGameStarted();
    ChosenCard() = nullptr;
    DemoRecord::UsedThisGame() = false;
    GameHooks::NewDeal();
    DestroyAllCards();
    DestroyBoard();
    WindowsMenager::CloseActiveWindow();
    History::ClearAll();
    PointsMenager::Reset();
    TimeMenager::Reset();
    MovesMenager::Reset();
    AddCards::ResetCounter();
    PlayingCard::CountersReset();
    for (PlayingCard* card : Cards()) {
        card->IsGather = false;
        card->_SelectStatus = false;  // the selection of the old table goes with it
        card->MovedCards = false;
    }
    InitBoard();
    Deal();
    Hint::ForgetTables();  // the same cards again: every table is new to this game
    Hint::Refresh();
    TimeMenager::Reset();
    TimeMenager::ResumeTimer();
    GameRecorder::GameStarted();
    Game::Current().changes.Tell(GameChange::TableChanged);
}

void General::GameOver() {
    GameRecorder::GameOverShown();
    AudioMenager::GameOver();
    WindowsMenager::OpenGameOverWindow();
    Game::Current().changes.Tell(GameChange::GameEnded);
}

void General::WinGame() {
    // A game of the history watched again is counted nowhere: the watch ends it as the record
    // did.
    if (Game::Current().gameWatch.active) {
        Game::Current().changes.Tell(GameChange::WatchedGameWon);
        return;
    }
    const bool byDemo = DemoRecord::UsedThisGame();
    GameRecorder::GameWon(byDemo);
    if (byDemo) {
        // Counted as given up when the demo started; its win breaks no records.
        Statistics::NewHighScorePoint() = Statistics::NewHighScoreTime() =
            Statistics::NewHighScoreMove() = false;
    } else {
        AddValuesToStatistics();
    }
    ChosenGame() = -1;
    AudioMenager::WinGame();
    WindowsMenager::OpenWinGameWindow();
    if (byDemo)
        WindowsMenager::LastWinResults().byDemo = true;  // also when the window is shown again
    GameHooks::Won();
    Game::Current().changes.Tell(GameChange::GameEnded);
}

void General::AddValuesToStatistics() {
    if (Statistics* record = Statistics::ForGame(ChosenGame()))
        record->Add(PointsMenager::Value(), MovesMenager::Value(), TimeMenager::GetTimer(), true);
}

void General::CloseAplication() {
    Debug::Log("CloseAplication");
    platform::Runtime::Get().RequestQuit();
}

void General::OnApplicationPause(bool pause) {
    if (!pause) return;
    Hint::Deselect();
    Debug::LogWarning("Application pause");
    SaveGame();
    data_file::WaitUntilWritten();  // the program may be ended while paused
    GameRecorder::Settle();
}

void General::OnApplicationQuit() {
    Hint::Deselect();
    SaveGame();
    data_file::WaitUntilWritten();
    GameRecorder::Settle();
}
