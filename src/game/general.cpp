// SPDX-License-Identifier: GPL-3.0-or-later
// The game controller's lifecycle: start-up, new game, restart, win, game over, pause, quit.
#include "game/general.h"

#include <algorithm>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/deal_number.h"
#include "game/demo_record.h"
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
#include "ui/settings.h"
#include "ui/windows_menager.h"

// Takes a game from its deal to its end, over state held in the game object. InitGame clears the
// old table, prepares the deal number, builds and sorts fresh cards and lays them out; Restart
// keeps the cards in their order and renews only the column records. Both tell the recorder and
// the hooks before the table is taken apart, and report the changed table last. WinGame and
// GameOver record the outcome before opening their windows, and pausing or quitting saves the game
// and waits for the write.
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

// The face templates when no controller has started (tests that build cards directly): the
// default template names, which nothing changes.
General& Controller() {
    static General fallback;
    return General::Me() ? *General::Me() : fallback;
}

}  // namespace

// The list takes ownership, so the returned pointer must not be deleted by the caller. It stays
// valid through the next RetireRecords and ends with the one after that.
PlayingCard* General::Own(PlayingCard* card) {
    ++Game::Current().general.recordsMade;
    OwnedRecords().emplace_back(card);
    return card;
}

void PlayingCardDeleter::operator()(PlayingCard* card) const {
    delete card;
}

// Keeps cleared records alive for one more game, so pointers to them do not dangle at once.
// Clearing game A moves its records here; clearing game B frees those of A and keeps those of B.
// The clear() is needed because a moved-from vector has no guaranteed content.
void General::RetireRecords() {
    RetiredRecords() = std::move(OwnedRecords());
    OwnedRecords().clear();
}

PlayingCard* General::FindCard(const std::string& id) {
    for (PlayingCard* card : Cards())
        if (card->ID() == id) return card;
    return nullptr;
}

void General::Start() {
    SavedGamePath() = data_file::PathOf("game.xml");
    Me() = this;
    Game::Current().changes.Listen(GameChange::CardBackChanged,
                                   &General::RefreshBackCardsGraphicsInDiesplayedCards);
    // -1 stands for no running game, as after a win or a give-up.
    ChosenGame() = -1;
    PlayingCard::ChangeBottom(Bottom1);
    Settings::Load();
    Preferences::Load();
    Statistics::Load();
    LoadGame();
    GameRecorder::Open();
    GameRecorder::GameContinued();
    WindowsMenager::OpenStartWindow();
    RequestBanner();
    HideBanner();
}

void General::InitGame(int Game) {
    // Comes before ChosenGame and the counters change, while they still describe the game being
    // left.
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
    // The parameter Game does not get in the way here: a name before :: is looked up among types
    // and namespaces only, so this is the class.
    Game::Current().changes.Tell(GameChange::TableChanged);
}

void General::ClearGame() {
    if (Cards().empty()) return;
    Hint::ForgetTables();
    History::ClearAll();
    // Destroying walks Cards(), so the list can be emptied only afterwards. The records themselves
    // live on in the retired list.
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

// Each suit call builds 13 cards, and every branch makes eight such calls, which gives 104. A
// number other than 1 or 2 gets four suits. The order of the calls matters: the shuffle is seeded
// before the cards are built, so another order would give the same deal number a different layout.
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

void General::Deal() {
    AudioMenager::Deal();
    // The groups below index Cards() directly up to 53, and the stock needs the rest, so a short
    // list is refused before any card is laid.
    if (Cards().size() < 104) {
        Debug::LogError("ERROR: only " + std::to_string(Cards().size()) + " cards to deal");
        return;
    }
    struct Group {
        int first, count;
        bool faceUp;
        int firstColumn;
    };
    // Cards 0 to 43 lie face down: four full rows, then a fifth card on columns 0 to 3. Cards 44
    // to 49 go face up on columns 4 to 9, and 50 to 53 on columns 0 to 3. That makes four columns
    // of six and six of five, 54 cards, which leaves 50 for the stock.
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

void General::DestroyAllCards() {
    for (PlayingCard* card : Cards()) card->Destroy();
}

void General::DestroyBoard() {
    // Ids 0 to 103 are the playing cards, so this drops the column records. Only the pointers go;
    // the records stay owned until the game's records are retired and freed.
    Cards().erase(std::remove_if(Cards().begin(), Cards().end(),
                                 [](const PlayingCard* c) { return c->CardNumberID > 103; }),
                  Cards().end());
}

void General::Restart() {
    GameRecorder::GameStarting(GameResult::Restarted);
    if (Statistics* record = Statistics::ForGame(ChosenGame())) record->NewGameStarted();
    ChosenCard() = nullptr;
    DemoRecord::UsedThisGame() = false;
    GameHooks::NewDeal();
    DestroyAllCards();
    // Has to follow DestroyAllCards, which reaches the old columns through Cards(). InitBoard
    // makes their replacements further down.
    DestroyBoard();
    WindowsMenager::CloseActiveWindow();
    History::ClearAll();
    PointsMenager::Reset();
    TimeMenager::Reset();
    MovesMenager::Reset();
    AddCards::ResetCounter();
    PlayingCard::CountersReset();
    // These records are used again, unlike in InitGame, so flags left from the old table would
    // carry over into the new one. The cards are not sorted again, which is why Deal repeats the
    // same layout.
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
    // The high-score flags are set to false on purpose, as they could still hold the result of an
    // earlier win.
    if (byDemo) {
        // Counted as given up when the demo started; its win breaks no records.
        Statistics::NewHighScorePoint() = Statistics::NewHighScoreTime() =
            Statistics::NewHighScoreMove() = false;
    } else {
        // Must run before ChosenGame becomes -1, because ChosenGame selects the record to add to.
        AddValuesToStatistics();
    }
    ChosenGame() = -1;
    AudioMenager::WinGame();
    WindowsMenager::OpenWinGameWindow();
    if (byDemo)
        WindowsMenager::LastWinResults().byDemo = true;  // also when the window is shown again
    // Told only now because the demo's listener changes the title of the win window, which has to
    // be open by then.
    GameHooks::Won();
    Game::Current().changes.Tell(GameChange::GameEnded);
}

void General::AddValuesToStatistics() {
    if (Statistics* record = Statistics::ForGame(ChosenGame()))
        record->Add(PointsMenager::Value(), MovesMenager::Value(), TimeMenager::GetTimer(), true);
}

void General::ChosenCard_Deselect() {
    if (!ChosenCard()) return;
    ChosenCard()->Deselect();
    ChosenCard() = nullptr;
}

// Stricter than asking for a running game: a stopped clock or any open window also blocks presses.
bool General::TableTakesPresses() {
    return ChosenGame() >= 1 && platform::Runtime::Get().timeScale() > 0 &&
           !WindowsMenager::_ActiveWindow();
}

// Called when another card back is chosen. Face-up cards do not show the back and are left alone,
// as are records with a value below 1.
void General::RefreshBackCardsGraphicsInDiesplayedCards() {
    for (PlayingCard* card : Cards())
        if (card->Value() >= 1 && !card->Visible()) card->Instantiate();
}

void General::CloseAplication() {
    Debug::Log("CloseAplication");
    platform::Runtime::Get().RequestQuit();
}

void General::OnApplicationPause(bool pause) {
    // Only going into the pause needs work; coming back changes nothing here.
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
    // The process ends soon after this, so the save has to be complete before the handler returns.
    data_file::WaitUntilWritten();
    GameRecorder::Settle();
}
