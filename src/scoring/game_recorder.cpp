// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/game_recorder.h"

#include <filesystem>
#include <sstream>

#include "game/deal_number.h"
#include "game/demo_record.h"
#include "game/general.h"
#include "log/debug.h"
#include "platform/controls.h"
#include "platform/date_time.h"
#include "platform/exported_file.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/text_forms.h"
#include "save/data_file.h"
#include "scoring/deal_facts.h"
#include "scoring/game_record_writer.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "scoring/time_menager.h"

bool GameRecorder::Suspended = false;

namespace {

constexpr const char* kProgressHeader = "spider-patience game in progress 1";
// A list of actions longer than this is no game a player made; the file is not read.
constexpr size_t kLongestActions = 2'000'000;

struct RecorderState {
    bool active = false;   // a game is being recorded
    GameRecord game;       // its record so far
    int movesCounted = 0;  // moves and undos in game.actions (the move counter's share)
    bool gameOverShown = false;
    int stored = 0;       // games in the database, as the writer last said
    int queued = 0;       // games handed over and not yet answered
    bool opened = false;  // the writer answered the opening
    std::string notice;
    std::string exportOutcome;
};

RecorderState& State() {
    static RecorderState state;
    return state;
}

std::string Now() {
    return platform::LocalDateTime::Now().Format("yyyy-MM-dd HH:mm:ss");
}

std::string ProgressText(const RecorderState& s) {
    if (!s.active) return "";
    const GameRecord& g = s.game;
    std::string text = std::string(kProgressHeader) + "\n";
    text += "started " + g.started + "\n";
    text += "variant " + std::to_string(g.variant) + "\n";
    text += "deal " + (g.deal ? std::to_string(*g.deal) : std::string("-")) + "\n";
    text += "undos " + std::to_string(g.undos) + "\n";
    text += "hints " + std::to_string(g.hints) + "\n";
    text += "redos " + std::to_string(g.redos) + "\n";
    text += "complete " + std::string(g.complete ? "1" : "0") + "\n";
    text += "actions " + g.actions + "\n";
    return text;
}

// Written after every action through the background writer, as the saved game is.
void WriteProgress() {
    data_file::Write(GameRecorder::ProgressPath(), ProgressText(State()));
}

// Reads the progress file into `game`; false when there is none or it does not read.
bool ReadProgress(GameRecord& game, std::string& why) {
    std::string text;
    if (data_file::Read(GameRecorder::ProgressPath(), text) != data_file::Outcome::Read) {
        why = "no record of the game in progress";
        return false;
    }
    if (text.empty()) {
        why = "the record of the game in progress is empty";
        return false;
    }
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kProgressHeader) {
        why = "the record of the game in progress does not read";
        return false;
    }
    bool haveStarted = false, haveVariant = false, haveActions = false;
    while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        int number = 0;
        if (key == "started") {
            game.started = value.substr(0, 19);
            haveStarted = !game.started.empty();
        } else if (key == "variant" && platform::TryParseInt(value, number)) {
            game.variant = number;
            haveVariant = true;
        } else if (key == "deal") {
            std::uint32_t deal = 0;
            if (DealNumber::Parse(value, deal)) game.deal = deal;
        } else if (key == "undos" && platform::TryParseInt(value, number)) {
            game.undos = number < 0 ? 0 : number;
        } else if (key == "hints" && platform::TryParseInt(value, number)) {
            game.hints = number < 0 ? 0 : number;
        } else if (key == "redos" && platform::TryParseInt(value, number)) {
            game.redos = number < 0 ? 0 : number;
        } else if (key == "complete") {
            game.complete = value == "1";
        } else if (key == "actions") {
            std::vector<RecordedAction> actions;
            if (value.size() > kLongestActions || !ParseActions(value, actions)) {
                why = "the actions of the game in progress do not read";
                return false;
            }
            game.actions = value;
            haveActions = true;
        }
    }
    if (!haveStarted || !haveVariant || !haveActions) {
        why = "the record of the game in progress is incomplete";
        return false;
    }
    return true;
}

int MovesIn(const std::string& actions) {
    std::vector<RecordedAction> list;
    ParseActions(actions, list);
    int moves = 0;
    for (const RecordedAction& a : list)
        if (a.kind != RecordedAction::Kind::Deal) ++moves;
    return moves;
}

void Begin(std::string started, std::string actions, bool complete) {
    RecorderState& s = State();
    s.active = true;
    s.gameOverShown = false;
    s.game = GameRecord{};
    s.game.started = std::move(started);
    s.game.variant = General::ChosenGame;
    s.game.deal = DealNumber::Current;
    const DealFacts facts = FactsOfDeal(s.game.variant, s.game.deal);
    s.game.grade = facts.grade;
    s.game.daily = facts.daily;
    s.game.actions = std::move(actions);
    s.game.complete = complete && s.game.deal.has_value();
    s.movesCounted = MovesIn(s.game.actions);
}

GameRecord Finished(GameResult result) {
    const RecorderState& s = State();
    GameRecord r = s.game;
    r.ended = Now();
    r.result = result;
    r.score = PointsMenager::Value();
    r.timeMs = TimeMenager::GetTimer().Ticks() / platform::TimeSpan::TicksPerMillisecond;
    if (r.timeMs < 0) r.timeMs = 0;
    r.moves = MovesMenager::Value();
    r.demo = DemoRecord::UsedThisGame;
    return r;
}

void End(GameResult result) {
    RecorderState& s = State();
    if (!s.active || GameRecorder::Suspended) return;
    if (s.gameOverShown && result != GameResult::Won && result != GameResult::Demo)
        result = GameResult::Lost;
    GameRecord record = Finished(result);
    s.active = false;
    ++s.queued;
    GameRecordWriter::Submit(std::move(record));
    WriteProgress();
}

void Append(const RecordedAction& action) {
    RecorderState& s = State();
    if (!s.active || GameRecorder::Suspended) return;
    AppendAction(s.game.actions, action);
    if (action.kind != RecordedAction::Kind::Deal) ++s.movesCounted;
    s.gameOverShown = false;  // the player plays on (an undo from the game-over window)
    WriteProgress();
}

void SetNotice(const std::string& text) {
    State().notice = text;
}

}  // namespace

std::string GameRecorder::DatabasePath() {
    return platform::Files::PersistentDataPath() + "/" + DatabaseName;
}

std::string GameRecorder::ProgressPath() {
    return platform::Files::PersistentDataPath() + "/" + ProgressName;
}

void GameRecorder::Open() {
    std::string error;
    if (!platform::Files::PrepareDataDirectory(platform::Files::PersistentDataPath(), error)) {
        Debug::LogError("ERROR: the game history cannot be opened: " + error);
        SetNotice("Your game history cannot be used: " + error);
        return;
    }
    GameRecordWriter::Open(DatabasePath());
}

void GameRecorder::GameStarting(GameResult how) {
    End(how);
}

void GameRecorder::GameStarted() {
    if (Suspended) return;
    Begin(Now(), "", true);
    WriteProgress();
}

void GameRecorder::GameContinued() {
    if (Suspended || General::ChosenGame <= 0) return;
    GameRecord saved;
    std::string why;
    if (ReadProgress(saved, why)) {
        const int savedMoves = MovesIn(saved.actions);
        if (saved.variant == General::ChosenGame && saved.deal == DealNumber::Current) {
            // The same game: it keeps its start time and counts. Its actions are whole only
            // when they account for the move counter of the saved table.
            Begin(saved.started, saved.actions,
                  saved.complete && savedMoves == MovesMenager::Value());
            RecorderState& s = State();
            s.game.undos = saved.undos;
            s.game.hints = saved.hints;
            s.game.redos = saved.redos;
            if (!s.game.complete)
                Debug::LogWarning(
                    "The record of the game in progress misses actions; it is kept without them");
            return;
        }
        why = "the record of the game in progress is of another game";
    }
    Debug::Log("Game history: " + why + "; the continued game is recorded from now on");
    // Its earlier actions are unknown, unless it has none yet.
    Begin(Now(), "", MovesMenager::Value() == 0);
    WriteProgress();
}

void GameRecorder::GameGivenUp() {
    End(GameResult::GivenUp);
}

void GameRecorder::GameWon(bool byDemo) {
    End(byDemo ? GameResult::Demo : GameResult::Won);
}

void GameRecorder::GameOverShown() {
    if (!Suspended) State().gameOverShown = true;
}

void GameRecorder::Moved(int cardId, int column) {
    Append({RecordedAction::Kind::Move, cardId, column});
}

void GameRecorder::Dealt() {
    Append({RecordedAction::Kind::Deal});
}

void GameRecorder::Undone() {
    RecorderState& s = State();
    if (!s.active || Suspended) return;
    ++s.game.undos;
    Append({RecordedAction::Kind::Undo});
}

void GameRecorder::Redone() {
    RecorderState& s = State();
    if (!s.active || Suspended) return;
    ++s.game.redos;
    WriteProgress();
}

void GameRecorder::HintShown() {
    RecorderState& s = State();
    if (!s.active || Suspended) return;
    ++s.game.hints;
    WriteProgress();
}

void GameRecorder::Export(const std::string& path) {
    State().exportOutcome.clear();
    GameRecordWriter::Export(path);
}

std::string GameRecorder::DefaultExportPath() {
    return platform::Files::PersistentDataPath() + "/history.csv";
}

const std::string& GameRecorder::ExportOutcome() {
    return State().exportOutcome;
}

int GameRecorder::RecordCount() {
    return State().stored + State().queued;
}

const std::string& GameRecorder::Notice() {
    return State().notice;
}

std::optional<GameRecord> GameRecorder::InProgress() {
    const RecorderState& s = State();
    if (!s.active) return std::nullopt;
    return s.game;
}

namespace {

// Counts, logs and turns into a notice what the writer answered.
void Drain() {
    RecorderState& s = State();
    for (const GameRecordWriter::Result& result : GameRecordWriter::TakeResults()) {
        using Kind = GameRecordWriter::Result::Kind;
        switch (result.kind) {
            case Kind::Opened:
                s.opened = true;
                s.stored = result.count;
                if (!result.setAsideAs.empty()) {
                    Debug::LogError("ERROR: " + result.message);
                    SetNotice("Your game history was damaged; it was kept as " +
                              std::filesystem::path(result.setAsideAs).filename().string() +
                              " and a new one was started.");
                } else if (!result.message.empty()) {
                    Debug::LogWarning(result.message);
                }
                break;
            case Kind::OpenFailed:
                s.opened = true;
                Debug::LogError("ERROR: " + result.message);
                SetNotice("Your game history cannot be used in this run; games are not recorded.");
                break;
            case Kind::Stored:
                if (s.queued > 0) --s.queued;
                ++s.stored;
                break;
            case Kind::Exported:
                Debug::Log("History exported to " + result.message);
                s.exportOutcome = "Exported " + std::to_string(result.count) +
                                  (result.count == 1 ? " game" : " games") + " to " +
                                  platform::ExportedFile::HandOver(result.message);
                break;
            case Kind::ExportFailed:
                Debug::LogError("ERROR: the history could not be exported: " + result.message);
                s.exportOutcome = "The history could not be exported: " + result.message;
                break;
            case Kind::StoreFailed:
                if (s.queued > 0) --s.queued;
                Debug::LogError("ERROR: a game could not be added to the history: " +
                                result.message);
                SetNotice("A game could not be added to your history: " + result.message);
                break;
        }
    }
}

}  // namespace

void GameRecorder::Settle() {
    GameRecordWriter::WaitIdle();
    Drain();
}

void GameRecorder::Update() {
    // Takes what the writer has finished without waiting for the rest.
    Drain();
    const RecorderState& s = State();
    if (s.notice.empty()) return;
    if (platform::GameObject* object = platform::Runtime::Get().scene().Find("HistoryNotice")) {
        if (auto* label = object->GetComponent<platform::TextLabel>();
            label && label->text != s.notice) {
            label->text = s.notice;
            platform::Runtime::Get().scene().MarkChanged();
        }
    }
}

void GameRecorder::ResetState() {
    GameRecordWriter::Reset();
    State() = RecorderState{};
    Suspended = false;
}
