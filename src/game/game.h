// SPDX-License-Identifier: GPL-3.0-or-later
// game/game: the one game object. It owns the state of the game's classes, each class's in a
// small struct of its own (in a header that includes no game class, so that this header pulls
// in none of the classes that include it). A fresh game is a fresh object: nothing is reset
// field by field.
//
// app/ makes it with Game::Create before the scene is built, a test makes a fresh one the same
// way. Until every class is handed it by reference, the classes reach it through
// Game::Current(): the one documented pointer to the game, made and dropped whole.
//
// Its commands (move, deal from the stock, undo, redo, new game, restart, give up) are the ways
// input changes the game; they are defined in game/game_commands.cpp, which calls down into the
// game's classes, so that this header still includes none of them. Each command tells its
// changes through `changes`.
#pragma once

#include <memory>

#include "ads/banner_strip_state.h"
#include "cards/add_cards_state.h"
#include "cards/playing_card_state.h"
#include "game/assist/coach_state.h"
#include "game/assist/solver_link_state.h"
#include "game/controller/cards_move_state.h"
#include "game/controller/general_state.h"
#include "game/deals/deal_grades_state.h"
#include "game/deals/deal_number_state.h"
#include "game/deals/game_identity_state.h"
#include "game/deals/winnable_deals_state.h"
#include "game/demo/demo_record_state.h"
#include "game/demo/demo_state.h"
#include "game/game_changes.h"
#include "game/input/keyboard_play_state.h"
#include "game/watch/game_watch_state.h"
#include "hints/hint_state.h"
#include "history/history_state.h"
#include "layout/display_size_label_state.h"
#include "layout/resize_screen_state.h"
#include "layout/table_looks_state.h"
#include "save/game_saver_state.h"
#include "save/preferences_state.h"
#include "scoring/counter_states.h"
#include "scoring/game_recorder_state.h"
#include "scoring/statistics_state.h"
#include "ui/audio_menager_state.h"
#include "ui/deal_entry_state.h"
#include "ui/history_window_state.h"
#include "ui/settings_state.h"
#include "ui/window_focus_state.h"
#include "ui/windows_menager_state.h"

class PlayingCard;

class Game {
  public:
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Drops the current game whole (its threads stopped by its members) and makes a fresh one
    // current; returns it.
    static Game& Create();
    // Drops the current game; the next Current() makes a fresh one.
    static void Destroy();
    // The current game. Code that runs with none made (a unit test of one class) gets a fresh
    // one made on first use.
    static Game& Current() { return current_ ? *current_ : Create(); }

    // --- commands -------------------------------------------------------------------------
    // Moves the run `card` lies in (the part of it that fits) onto the column of `onto`, as a
    // tap or a drop does; false, and nothing changed, when the rules refuse it.
    bool Move(PlayingCard& card, PlayingCard& onto);
    // Deals the stock's next ten cards, one onto each column, as a press on the stock does;
    // false when the stock is empty.
    bool DealFromStock();
    // Takes the last move or deal back; nothing when there is none.
    void Undo();
    // Plays the most recently undone step again; nothing when there is none.
    void Redo();
    // Deals a new game of 1, 2 or 4 suits; the game in progress counts as left.
    void NewGame(int suits);
    // Deals the same cards again; the game in progress counts as left by Restart.
    void Restart();
    // Ends the game in progress as given up; the table takes no more presses.
    void GiveUp();

    // The counters of the running game.
    PointsState points;
    MovesState moves;
    TimeState time;
    KeyboardPlayState keyboardPlay;          // KeyboardPlay
    CardsMoveState cardsMove;                // CardsMove
    DealNumberState dealNumber;              // DealNumber
    DemoRecordState demoRecord;              // DemoRecord
    GameIdentityState gameIdentity;          // GameIdentity
    AddCardsState addCards;                  // AddCards
    HintState hint;                          // Hint
    HistoryState history;                    // History
    SettingsState settings;                  // Settings
    PreferencesState preferences;            // Preferences
    StatisticsState statistics;              // Statistics
    WindowsMenagerState windows;             // WindowsMenager
    GeneralState general;                    // General
    PlayingCardState playingCard;            // PlayingCard
    AudioMenagerState audio;                 // AudioMenager
    ResizeScreenState resizeScreen;          // ResizeScreen
    DisplaySizeLabelState displaySizeLabel;  // test
    TableLooksState tableLooks;              // TableLooks
    BannerStripState bannerStrip;            // BannerStrip
    DealEntryState dealEntry;                // DealEntry
    FocusState windowFocus;                  // WindowFocus
    WindowState historyWindow;               // HistoryWindow
    WatchState gameWatch;                    // GameWatch
    RecorderState recorder;                  // GameRecorder
    DemoState demo;                          // Demo
    DealGradesState dealGrades;              // DealGrades
    WinnableDealsState winnableDeals;        // WinnableDeals
    CoachState coach;                        // Coach, WinBack, BestMove, UnseenCards
    SolverLinkState solverLink;              // SolverLink
    GameSaverState saver;                    // GameSaver
    GameChanges changes;                     // who listens to which change of the game (GameHooks)

  private:
    // The one pointer to the game: the transition for the call sites not yet handed it.
    static std::unique_ptr<Game> current_;
};
