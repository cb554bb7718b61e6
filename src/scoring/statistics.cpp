// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/statistics.h"

#include <stdexcept>

#include "game/demo/demo_record.h"
#include "game/game.h"
#include "log/debug.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/text_forms.h"
#include "platform/xml.h"
#include "save/data_file.h"
#include "scoring/counter_limits.h"
#include "scoring/moves_menager.h"
#include "scoring/time_menager.h"

namespace {
// Keeps three records of play totals, bests and streaks, one for each number of suits, and stores
// them together in a single XML file. The records, the new-best flags and the file path sit in the
// current game object; the static accessors reach them there and create a record on first use.
// Load fills the records at start-up, and the calls that count a start, an end or a given-up game
// change one record and then write the whole file again. Games played are counted at the start of
// a game, all other totals when it ends or is given up. The display methods copy the numbers into
// the labels of the scene panel named like the record.
StatisticsRecordPtr Made(const char* type) {
    return StatisticsRecordPtr(new Statistics(type), {[](Statistics* made) { delete made; }});
}

// Returns a reference to the stored pointer itself, so Load and ResetStatistics can put a new
// record in its place. A null pointer is filled first, which is why callers dereference the result
// without a check.
StatisticsRecordPtr& Record(StatisticsRecordPtr& record, const char* type) {
    if (!record) record = Made(type);
    return record;
}
}  // namespace

StatisticsRecordPtr& Statistics::OneSuit() {
    return Record(Game::Current().statistics.OneSuit, "OneSuit");
}
StatisticsRecordPtr& Statistics::TwoSuits() {
    return Record(Game::Current().statistics.TwoSuits, "TwoSuits");
}
StatisticsRecordPtr& Statistics::FourSuits() {
    return Record(Game::Current().statistics.FourSuits, "FourSuits");
}
// The three new-best flags are shared by all variants rather than kept in each record: they
// describe the game last passed to Add, and they are not written to the file.
bool& Statistics::NewHighScorePoint() {
    return Game::Current().statistics.NewHighScorePoint;
}
bool& Statistics::NewHighScoreTime() {
    return Game::Current().statistics.NewHighScoreTime;
}
bool& Statistics::NewHighScoreMove() {
    return Game::Current().statistics.NewHighScoreMove;
}

namespace {
data_file::LazyPath& PathState() {
    return Game::Current().statistics.path;
}
}  // namespace

const std::string& Statistics::StatisticsPath() {
    return PathState().Get();
}

// Returns null for every number other than 1, 2 and 4 (3, for example), so the caller has to
// check. The pointer is not an owner: Load and ResetStatistics replace the records, so fetch it
// again instead of keeping it.
Statistics* Statistics::ForGame(int suits) {
    switch (suits) {
        case 1:
            return OneSuit().get();
        case 2:
            return TwoSuits().get();
        case 4:
            return FourSuits().get();
        default:
            return nullptr;
    }
}

void Statistics::Load() {
    // Empty records come first, so that each early return below leaves three usable ones.
    OneSuit() = Made("OneSuit");
    TwoSuits() = Made("TwoSuits");
    FourSuits() = Made("FourSuits");
    std::string text;
    const data_file::Outcome outcome = data_file::Read(StatisticsPath(), text);
    if (outcome == data_file::Outcome::Unreadable) {
        // Left where it is for the next start; nothing is written over it in this run.
        Debug::Log("the statistics file could not be read: " + StatisticsPath());
        return;
    }
    if (outcome != data_file::Outcome::Read) {
        // A first start, or a file that was moved aside: three empty records.
        Debug::Log(
            "CreateFile " +
            std::string(outcome == data_file::Outcome::Missing ? "no file " : "an unusable file ") +
            StatisticsPath());
        Save();
        return;
    }
    pugi::xml_document document;
    std::string damage;
    if (!platform::ParseXml(text, document, damage)) {
        // LoadObject does not run in this case, so all three records stay empty.
        damage = "it is not well-formed: " + damage;
    } else {
        // Each record, and each field of it, on its own: what is damaged reads as zero alone.
        for (Statistics* record : {OneSuit().get(), TwoSuits().get(), FourSuits().get()}) {
            const std::string wrong = LoadObject(document, *record);
            // Only the first damage found is kept for the message, but the loop goes on so that
            // the other records are still read.
            if (damage.empty()) damage = wrong;
        }
    }
    // An undamaged file is not rewritten at start-up.
    if (damage.empty()) return;
    // The damaged bytes are kept as a copy before the repaired file replaces them in one step,
    // so that a statistics file is always in place. Without the copy nothing is written over it.
    if (!data_file::KeepCopy(StatisticsPath(), text,
                             "the statistics file is damaged (" + damage + ")")) {
        // The values that could be read stay in memory for this run, although the file is left as
        // it was.
        platform::Files::ProtectFromWriting(StatisticsPath());
        return;
    }
    Debug::Log("CreateFile " + damage);
    Save();
}

// Fills one record from the child element named after its type and returns the first damage found,
// or an empty string. When the element is absent the record is left untouched, which is why Load
// passes freshly made ones.
std::string Statistics::LoadObject(const pugi::xml_document& document, Statistics& StatObject) {
    const pugi::xml_node record = document.document_element().child(StatObject.type.c_str());
    if (!record) return "no element " + StatObject.type;
    std::string damage;
    auto field = [&](const char* name) -> std::string {
        // For an absent element pugixml gives a null node whose text is empty, so the field is
        // reported here and then reads as zero without a second report.
        const pugi::xml_node element = record.child(name);
        if (!element && damage.empty()) damage = "no element " + StatObject.type + "/" + name;
        return element.text().get();
    };
    auto unreadable = [&](const char* name) {
        if (damage.empty())
            damage = "the element " + StatObject.type + "/" + name + " does not read";
    };
    // An element that is present but empty gives 0 and is not damage; text such as "abc" gives 0
    // and is. The number is then brought within the counter limits, so an out-of-range value in
    // the file cannot enter the totals.
    auto count = [&](const char* name, bool canBeNegative) {
        int value = 0;
        const std::string text = field(name);
        if (!text.empty() && !platform::TryParseInt(text, value)) {
            unreadable(name);
            value = 0;
        }
        return canBeNegative ? counter_limits::Clamp(value) : counter_limits::ClampCount(value);
    };
    auto time = [&](const char* name) {
        platform::TimeSpan value;
        const std::string text = field(name);
        if (!text.empty() && !platform::TimeSpan::TryParse(text, value)) {
            unreadable(name);
            value = platform::TimeSpan();
        }
        return counter_limits::Clamp(value);
    };
    StatObject.GamesPlayed = count("GamesPlayed", false);
    StatObject.GamesWon = count("GamesWon", false);
    StatObject.HighScore = count("HighScore", true);
    StatObject.AllScores = count("AllScores", true);
    StatObject.BestTime = time("BestTime");
    StatObject.AllTime = time("AllTime");
    StatObject.FewestMoves = count("FewestMoves", false);
    StatObject.AllMoves = count("AllMoves", false);
    StatObject.WinningStreak = count("WinningStreak", false);
    StatObject.tmpStreak = count("tmpStreak", false);
    // Text that is no boolean reads as false without being reported; only an absent element counts
    // as damage here.
    StatObject.LastGameWin = platform::ParseBoolOrFalse(field("LastGameWin"));
    return damage;
}

// The element names must match those LoadObject asks for. A field added to both makes every older
// file count as damaged once: it is copied aside and rewritten with the new field at zero.
void Statistics::SaveObject(platform::XmlWriter& writer, const Statistics& s) {
    using platform::FormatInt;
    writer.StartElement(s.type);
    writer.WriteElementString("GamesPlayed", FormatInt(s.GamesPlayed));
    writer.WriteElementString("GamesWon", FormatInt(s.GamesWon));
    writer.WriteElementString("HighScore", FormatInt(s.HighScore));
    writer.WriteElementString("AllScores", FormatInt(s.AllScores));
    writer.WriteElementString("BestTime", s.BestTime.ToFileText());
    writer.WriteElementString("AllTime", s.AllTime.ToFileText());
    writer.WriteElementString("FewestMoves", FormatInt(s.FewestMoves));
    writer.WriteElementString("AllMoves", FormatInt(s.AllMoves));
    writer.WriteElementString("WinningStreak", FormatInt(s.WinningStreak));
    writer.WriteElementString("tmpStreak", FormatInt(s.tmpStreak));
    writer.WriteElementString("LastGameWin", platform::FormatBool(s.LastGameWin));
    writer.EndElement();
}

// Writes all three records even when one changed, because they share the file. Returns whether
// data_file::Write succeeded; the callers here go on either way.
bool Statistics::Save() {
    platform::XmlWriter writer;
    writer.StartDocument();
    writer.StartElement("Statistics");
    SaveObject(writer, *OneSuit());
    SaveObject(writer, *TwoSuits());
    SaveObject(writer, *FourSuits());
    writer.EndDocument();
    return data_file::Write(StatisticsPath(), writer.Text());
}

void Statistics::ResetStatistics() {
    OneSuit() = Made("OneSuit");
    TwoSuits() = Made("TwoSuits");
    FourSuits() = Made("FourSuits");
    // The empty records are what the file now holds; reading it back at once would wait for the
    // writer thread (or read the old file before the new one is on disk).
    Save();
}

void Statistics::NewGameStarted() {
    // Counted at the start, so a game that is later given up is still a game played. The 1LL makes
    // the sum 64-bit, so it is clamped before it could overflow an int.
    GamesPlayed = counter_limits::ClampCount(GamesPlayed + 1LL);
    if (Game::Current().general.ChosenGame > 0) {
        LastGameWin = false;
        tmpStreak = 0;
    }
    Save();
}

// Enters a finished game, won or lost. GamesPlayed is not touched, since NewGameStarted has
// counted it already. The file is written once, after every part of the record is up to date.
void Statistics::Add(int points, int moves, platform::TimeSpan gameTime, bool won) {
    if (won) GamesWon = counter_limits::ClampCount(GamesWon + 1LL);
    AddGameTime(gameTime, won);
    AddMoves(moves);
    Streak(won);
    AddPoints(points, won);
    Save();
}

void Statistics::BreakGame() {
    // A game the demo played was counted as given up when the demo started.
    if (DemoRecord::UsedThisGame()) return;
    // Written at once, so that giving up and then closing the program loses nothing.
    if (Statistics* record = ForGame(Game::Current().general.ChosenGame)) {
        // Only total time and moves grow; bests, scores and streak are left alone.
        record->SaveBreakGame(TimeMenager::GetTimer(), MovesMenager::Value());
        Save();
    }
}

void Statistics::SaveBreakGame(platform::TimeSpan Time, int Moves) {
    AllTime = counter_limits::Clamp(AllTime + counter_limits::Clamp(Time));
    // The sum is made in 64 bits: 2147483000 + 1000 is above the int maximum of 2147483647 and
    // must reach the clamp unwrapped.
    AllMoves = counter_limits::ClampCount(static_cast<long long>(AllMoves) + Moves);
}

// tmpStreak is the current run and WinningStreak the longest one. With LastGameWin true and both
// at 2, a win makes both 3; a loss then sets tmpStreak to 0 and leaves WinningStreak at 3.
void Statistics::Streak(bool won) {
    if (LastGameWin && won) {
        tmpStreak = counter_limits::ClampCount(tmpStreak + 1LL);
        if (tmpStreak > WinningStreak) WinningStreak = tmpStreak;
    } else if (won) {
        LastGameWin = true;
        tmpStreak = 1;
        if (WinningStreak <= 0) WinningStreak = 1;
    } else {
        LastGameWin = false;
        tmpStreak = 0;
    }
}

void Statistics::AddGameTime(platform::TimeSpan gameTime, bool won) {
    AllTime = counter_limits::Clamp(AllTime + counter_limits::Clamp(gameTime));
    // A zero BestTime means that none is recorded yet. The comparison is strict, so equalling the
    // best time is no new record.
    if ((gameTime < BestTime && won) || BestTime == platform::TimeSpan()) {
        BestTime = gameTime;
        NewHighScoreTime() = true;
    } else {
        NewHighScoreTime() = false;
    }
}

void Statistics::AddMoves(int moves) {
    AllMoves = counter_limits::ClampCount(static_cast<long long>(AllMoves) + moves);
    // Zero again stands for no value yet. With a best of 120, a game of 120 moves clears the flag,
    // while 119 becomes the new best and sets it.
    if (moves < FewestMoves || FewestMoves == 0) {
        FewestMoves = moves;
        NewHighScoreMove() = true;
    } else {
        NewHighScoreMove() = false;
    }
}

void Statistics::AddPoints(int points, bool won) {
    // Lost games add nothing to AllScores, unlike AllTime and AllMoves, which include them.
    if (!won) return;
    AllScores = counter_limits::Add(AllScores, points);
    if (points > HighScore) {
        HighScore = points;
        NewHighScorePoint() = true;
    } else {
        NewHighScorePoint() = false;
    }
}

int Statistics::WinsInPercent() const {
    if (GamesWon <= 0 || GamesPlayed <= 0) return 0;
    // The cast drops the fraction: 2 wins in 3 games give 66, not 67.
    return static_cast<int>(static_cast<float>(GamesWon) / static_cast<float>(GamesPlayed) * 100.f);
}

void Statistics::All() {
    // The type doubles as XML element name and as the name of the scene panel, so changing it
    // affects both the file and the display.
    OneSuit()->ActualisationSuit(OneSuit()->type);
    TwoSuits()->ActualisationSuit(TwoSuits()->type);
    FourSuits()->ActualisationSuit(FourSuits()->type);
}

void Statistics::ActualisationSuit(const std::string& which) const {
    platform::GameObject* panel = platform::Runtime::Get().scene().Find(which);
    // Without the panel in the scene there is nothing to fill, and the scene is not marked as
    // changed.
    if (!panel) return;
    for (platform::GameObject* object : panel->Hierarchy()) {
        const std::string& name = object->name();
        std::string text;
        if (name == "GamePlayedValue")
            text = std::to_string(GamesPlayed);
        else if (name == "GamesWonValue")
            text = std::to_string(GamesWon);
        else if (name == "PercentWonValue")
            text = std::to_string(WinsInPercent()) + "%";
        // A variant never won has no best score, best time or fewest moves to show (the file
        // keeps what the lost games left in them).
        else if (name == "HighScoreValue")
            text = GamesWon > 0 ? std::to_string(HighScore) : NoValue;
        else if (name == "BestTimeValue")
            text = GamesWon > 0 ? BestTime.ToDisplayText() : NoValue;
        else if (name == "FewestMovesValue")
            text = GamesWon > 0 ? std::to_string(FewestMoves) : NoValue;
        else if (name == "WinningStreakValue")
            text = std::to_string(WinningStreak);
        else
            continue;
        if (auto* label = object->GetComponent<platform::TextLabel>()) label->text = text;
    }
    platform::Runtime::Get().scene().MarkChanged();
}
