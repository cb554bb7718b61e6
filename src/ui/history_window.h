// SPDX-License-Identifier: GPL-3.0-or-later
// ui/history_window: the history window, opened from the start window ("History", or the Y
// key there). It lists the games newest first, eight a page, filtered by variant and result,
// and shows for one variant the records for purists, the honest counts and a graph (win rate
// over the last 20 games, or the time or moves of won games). The chosen game can be played
// again (a new game of its deal) or watched (game/watch/game_watch); the history can be exported as
// CSV. Pointer, touch and keys: Up and Down choose a game, Left and Right turn the pages,
// Return plays the deal again, W watches, E exports, V and R change the filters, G the graph.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/component.h"
#include "scoring/game_record_store.h"
#include "ui/history_view.h"

class HistoryWindow : public platform::Component {
  public:
    // Registers the window's button actions.
    void Awake() override;
    // The keys while the window is in front; Y in the start window opens it.
    void Update() override;

    static void Open();
    static void Close();
    static bool IsOpen();
    // Reads the page again and shows it.
    static void Refresh();

    static void CycleVariant();
    static void CycleResult();
    static void CycleGraph();
    static void Choose(int row);
    // Moves the choice by `rows` across pages.
    static void MoveChoice(int rows);
    static void Page(int pages);
    static void PlayAgain();
    static void Watch();
    static void Export();

    // What the window shows now (tests, the script dump).
    static const HistoryView& View();
    static const GameRecordStore::Filter& Filter();
    static int Chosen();
};
