#include "scoring/statistics.h"

#include <stdexcept>

#include "game/demo.h"
#include "game/general.h"
#include "log/debug.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/text_forms.h"
#include "platform/xml.h"
#include "scoring/moves_menager.h"
#include "scoring/time_menager.h"

std::unique_ptr<Statistics> Statistics::OneSuit = std::make_unique<Statistics>("OneSuit");
std::unique_ptr<Statistics> Statistics::TwoSuits = std::make_unique<Statistics>("TwoSuits");
std::unique_ptr<Statistics> Statistics::FourSuits = std::make_unique<Statistics>("FourSuits");
bool Statistics::NewHighScorePoint = false;
bool Statistics::NewHighScoreTime = false;
bool Statistics::NewHighScoreMove = false;

namespace {
std::string& PathState() {
    static std::string path;
    return path;
}
}  // namespace

const std::string& Statistics::StatisticsPath() {
    if (PathState().empty()) PathState() = platform::Files::PersistentDataPath() + "/statistics.xml";
    return PathState();
}

void Statistics::ResetState() {
    OneSuit = std::make_unique<Statistics>("OneSuit");
    TwoSuits = std::make_unique<Statistics>("TwoSuits");
    FourSuits = std::make_unique<Statistics>("FourSuits");
    NewHighScorePoint = NewHighScoreTime = NewHighScoreMove = false;
    PathState().clear();
}

Statistics* Statistics::ForGame(int suits) {
    switch (suits) {
        case 1: return OneSuit.get();
        case 2: return TwoSuits.get();
        case 4: return FourSuits.get();
        default: return nullptr;
    }
}

void Statistics::Load() {
    OneSuit = std::make_unique<Statistics>("OneSuit");
    TwoSuits = std::make_unique<Statistics>("TwoSuits");
    FourSuits = std::make_unique<Statistics>("FourSuits");
    try {
        std::string text, error;
        if (!platform::Files::ReadAllText(StatisticsPath(), text, error)) throw std::runtime_error(error);
        pugi::xml_document document;
        if (!platform::ParseXml(text, document, error)) throw std::runtime_error(error);
        LoadObject(document, *OneSuit);
        LoadObject(document, *TwoSuits);
        LoadObject(document, *FourSuits);
    } catch (const std::exception& failure) {
        // Keep what was read, write the file anew from it.
        Debug::Log(std::string("CreateFile ") + failure.what());
        Save();
    }
}

void Statistics::LoadObject(const pugi::xml_document& document, Statistics& StatObject) {
    const pugi::xml_node record = document.document_element().child(StatObject.type.c_str());
    if (!record) throw std::runtime_error("no element " + StatObject.type);
    auto field = [&](const char* name) {
        const pugi::xml_node element = record.child(name);
        if (!element) throw std::runtime_error("no element " + StatObject.type + "/" + name);
        return std::string(element.text().get());
    };
    StatObject.GamesPlayed = platform::ParseIntOrZero(field("GamesPlayed"));
    StatObject.GamesWon = platform::ParseIntOrZero(field("GamesWon"));
    StatObject.HighScore = platform::ParseIntOrZero(field("HighScore"));
    StatObject.AllScores = platform::ParseIntOrZero(field("AllScores"));
    StatObject.BestTime = platform::TimeSpan::Parse(field("BestTime"));
    StatObject.AllTime = platform::TimeSpan::Parse(field("AllTime"));
    StatObject.FewestMoves = platform::ParseIntOrZero(field("FewestMoves"));
    StatObject.AllMoves = platform::ParseIntOrZero(field("AllMoves"));
    StatObject.WinningStreak = platform::ParseIntOrZero(field("WinningStreak"));
    StatObject.tmpStreak = platform::ParseIntOrZero(field("tmpStreak"));
    StatObject.LastGameWin = platform::ParseBoolOrFalse(field("LastGameWin"));
}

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

bool Statistics::Save() {
    platform::XmlWriter writer;
    writer.StartDocument();
    writer.StartElement("Statistics");
    SaveObject(writer, *OneSuit);
    SaveObject(writer, *TwoSuits);
    SaveObject(writer, *FourSuits);
    writer.EndDocument();
    std::string error;
    const std::string directory = platform::Files::PersistentDataPath();
    if (!platform::Files::CreateDirectories(directory, error) ||
        !platform::Files::WriteAtomically(StatisticsPath(), writer.Text(), error)) {
        Debug::LogError("ERROR: statistics not saved: " + error);
        return false;
    }
    return true;
}

void Statistics::ResetStatistics() {
    OneSuit = std::make_unique<Statistics>("OneSuit");
    TwoSuits = std::make_unique<Statistics>("TwoSuits");
    FourSuits = std::make_unique<Statistics>("FourSuits");
    Save();
    Load();
}

void Statistics::NewGameStarted() {
    ++GamesPlayed;
    if (General::ChosenGame > 0) {
        LastGameWin = false;
        tmpStreak = 0;
    }
    Save();
}

void Statistics::Add(int points, int moves, platform::TimeSpan gameTime, bool won) {
    if (won) ++GamesWon;
    AddGameTime(gameTime, won);
    AddMoves(moves);
    Streak(won);
    AddPoints(points, won);
    Save();
}

void Statistics::BreakGame() {
    // A game the demo played was counted as given up when the demo started.
    if (Demo::UsedThisGame) return;
    if (Statistics* record = ForGame(General::ChosenGame)) record->SaveBreakGame(TimeMenager::GetTimer(), MovesMenager::Value());
}

void Statistics::SaveBreakGame(platform::TimeSpan Time, int Moves) {
    AllTime = AllTime + Time;
    AllMoves += Moves;
}

void Statistics::Streak(bool won) {
    if (LastGameWin && won) {
        ++tmpStreak;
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
    AllTime = AllTime + gameTime;
    if ((gameTime < BestTime && won) || BestTime == platform::TimeSpan()) {
        BestTime = gameTime;
        NewHighScoreTime = true;
    } else {
        NewHighScoreTime = false;
    }
}

void Statistics::AddMoves(int moves) {
    AllMoves += moves;
    if (moves < FewestMoves || FewestMoves == 0) {
        FewestMoves = moves;
        NewHighScoreMove = true;
    } else {
        NewHighScoreMove = false;
    }
}

void Statistics::AddPoints(int points, bool won) {
    if (!won) return;
    AllScores += points;
    if (points > HighScore) {
        HighScore = points;
        NewHighScorePoint = true;
    } else {
        NewHighScorePoint = false;
    }
}

int Statistics::WinsInPercent() const {
    if (GamesWon <= 0 || GamesPlayed <= 0) return 0;
    return static_cast<int>(static_cast<float>(GamesWon) / static_cast<float>(GamesPlayed) * 100.f);
}

void Statistics::All() {
    OneSuit->ActualisationSuit(OneSuit->type);
    TwoSuits->ActualisationSuit(TwoSuits->type);
    FourSuits->ActualisationSuit(FourSuits->type);
}

void Statistics::ActualisationSuit(const std::string& which) const {
    platform::GameObject* panel = platform::Runtime::Get().scene().Find(which);
    if (!panel) return;
    for (platform::GameObject* object : panel->Hierarchy()) {
        const std::string& name = object->name();
        std::string text;
        if (name == "GamePlayedValue") text = std::to_string(GamesPlayed);
        else if (name == "GamesWonValue") text = std::to_string(GamesWon);
        else if (name == "PercentWonValue") text = std::to_string(WinsInPercent()) + "%";
        else if (name == "HighScoreValue") text = std::to_string(HighScore);
        else if (name == "BestTimeValue") text = BestTime.ToDisplayText();
        else if (name == "FewestMovesValue") text = std::to_string(FewestMoves);
        else if (name == "WinningStreakValue") text = std::to_string(WinningStreak);
        else continue;
        if (auto* label = object->GetComponent<platform::TextLabel>()) label->text = text;
    }
    platform::Runtime::Get().scene().MarkChanged();
}
