// SPDX-License-Identifier: GPL-3.0-or-later
// scoring/statistics_state: the three records of statistics.xml and the records the last won
// game broke, held by the game object (Statistics reads, counts and writes them). Includes no
// game class: a record is made by statistics.cpp, which knows it and hands it the deleter that
// goes with it.
#pragma once

#include <memory>

#include "save/data_file.h"

class Statistics;
// Set by the part that makes the record, so that the game object, below it, drops it without
// calling up into it.
struct StatisticsDeleter {
    void (*destroy)(Statistics*) = nullptr;
    void operator()(Statistics* record) const { destroy(record); }
};
using StatisticsRecordPtr = std::unique_ptr<Statistics, StatisticsDeleter>;

struct StatisticsState {
    // One record per variant, made (empty) on first use.
    StatisticsRecordPtr OneSuit, TwoSuits, FourSuits;
    bool NewHighScorePoint = false;              // the last won game broke the record of points,
    bool NewHighScoreTime = false;               //   of time,
    bool NewHighScoreMove = false;               //   of moves
    data_file::LazyPath path{"statistics.xml"};  // fixed at the first use
};
