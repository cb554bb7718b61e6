// SPDX-License-Identifier: GPL-3.0-or-later
// scoring/statistics_state: the three records of statistics.xml and the records the last won
// game broke, held by the game object (Statistics reads, counts and writes them). Includes no
// game class: a record is deleted by statistics.cpp, which knows it.
#pragma once

#include <memory>

#include "save/data_file.h"

class Statistics;
struct StatisticsDeleter {
    void operator()(Statistics* record) const;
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
