// SPDX-License-Identifier: GPL-3.0-or-later
// ui/history_window_state: what the history window shows (its store, filter, page, choice and
// graph), held by the game object (HistoryWindow shows it). Includes no game class.
#pragma once

#include <string>

#include "scoring/game_record_store.h"
#include "ui/history_view.h"

struct WindowState {
    GameRecordStore store;  // read only, open while the window is
    GameRecordStore::Filter filter;
    int offset = 0;
    int chosen = 0;  // the row on the page, -1: none
    GraphKind graph = GraphKind::WinRate;
    HistoryView view;
    std::string status;
    std::string shownExport;  // the export outcome already shown
};
