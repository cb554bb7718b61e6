// SPDX-License-Identifier: GPL-3.0-or-later
// scoring/statistics: one record per variant (one, two, four suits), read from and written to
// statistics.xml, shown in the start window; three flags tell the win window which records
// the game just won broke.
#pragma once

#include <memory>
#include <string>

#include "platform/time_span.h"
#include "scoring/statistics_state.h"

namespace platform {
class XmlWriter;
}
namespace pugi {
class xml_document;
}

class Statistics {
  public:
    explicit Statistics(std::string type) : type(std::move(type)) {}

    std::string type;
    int GamesPlayed = 0;
    int GamesWon = 0;
    int HighScore = 0;
    int AllScores = 0;
    platform::TimeSpan BestTime;
    platform::TimeSpan AllTime;
    int FewestMoves = 0;
    int AllMoves = 0;
    int WinningStreak = 0;
    int tmpStreak = 0;
    bool LastGameWin = false;

    // The game object's records (an empty one made on first use) and broken-record flags.
    static StatisticsRecordPtr& OneSuit();
    static StatisticsRecordPtr& TwoSuits();
    static StatisticsRecordPtr& FourSuits();
    static bool& NewHighScorePoint();
    static bool& NewHighScoreTime();
    static bool& NewHighScoreMove();
    // Shown for a best time or fewest moves that no won game has set.
    static constexpr const char* NoValue = "—";
    // The data directory followed by "/statistics.xml", fixed at the first use.
    static const std::string& StatisticsPath();

    // The record of a variant by its number of suits, or null for any other number.
    static Statistics* ForGame(int suits);

    // Reads the file, each record and each field on its own: a missing or unreadable field reads
    // as zero, the others keep their values. A damaged file is kept aside (statistics.xml.rejected)
    // and written anew from what was read; a first start writes three empty records.
    static void Load();
    // Hands the whole file to the background writer; false when the data folder cannot be used.
    // A failed write is logged and shown to the player; the old file stays.
    static bool Save();
    static void SaveObject(platform::XmlWriter& writer, const Statistics& StatObject);
    // Reads one record, field by field; returns "" or what was missing or unreadable (the
    // first such field), which then reads as zero.
    static std::string LoadObject(const pugi::xml_document& document, Statistics& StatObject);
    static void ResetStatistics();

    void NewGameStarted();
    void Add(int points, int moves, platform::TimeSpan gameTime, bool won);
    static void BreakGame();
    void SaveBreakGame(platform::TimeSpan Time, int Moves);
    void Streak(bool won);
    void AddGameTime(platform::TimeSpan gameTime, bool won);
    void AddMoves(int moves);
    void AddPoints(int points, bool won);
    int WinsInPercent() const;
    static void All();
    void ActualisationSuit(const std::string& which) const;
};
