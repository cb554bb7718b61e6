// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/game_recorder.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <deque>
#include <filesystem>
#include <sstream>

#include "game/deals/deal_number.h"
#include "game/deals/game_identity.h"
#include "game/demo/demo_record.h"
#include "game/game.h"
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

// Keeps the record of the game being played and sees ended games through to the history database.
// Begin starts a record from the chosen variant, the deal and the identity; moves, deals and undos
// go through Append, and End moves the record into a list of unrecorded games, saved in a file of
// its own and handed to GameRecordWriter. Drain, run by Update and Settle, takes the writer's
// answers: a stored game leaves the list and the file, a failed one stays and is handed over
// again. While Suspended is set, reports about the game are ignored. End reads the live points,
// time and moves, so it must run before they are reset.
bool& GameRecorder::Suspended() {
    return Game::Current().recorder.Suspended;
}

namespace {

// First lines of the two text files. The readers compare the whole line, number included, and use
// nothing of a file that starts otherwise.
constexpr const char* kProgressHeader = "spider-patience game in progress 1";
constexpr const char* kUnrecordedHeader = "spider-patience unrecorded games 1";
// How long after a failed write the history is tried again (unless a game ends sooner).
constexpr auto kRetryAfter = std::chrono::seconds(10);
// A list of actions longer than this is no game a player made; the file is not read.
constexpr size_t kLongestActions = 2'000'000;

RecorderState& State() {
    return Game::Current().recorder;
}

// 19 characters, such as "2024-05-06 07:08:09"; the readers of both files count on that length.
std::string Now() {
    return platform::LocalDateTime::Now().Format("yyyy-MM-dd HH:mm:ss");
}

// One "name value" line for each field, split at the first space when read back, so no value may
// hold a line break. Without an active game the text is empty, which is how WriteProgress clears
// the file after End.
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
    // A record without a key gets no key line; GameContinued then tells the game by its variant
    // and deal alone.
    if (!g.key.empty()) text += "key " + g.key + "\n";
    text += "actions " + g.actions + "\n";
    return text;
}

// Each game is a block of "name value" lines closed by "end". ReadUnrecorded takes a game in only
// at that line, so a block cut off in the middle is never taken for a whole game.
std::string UnrecordedText(const std::vector<GameRecord>& games) {
    if (games.empty()) return "";
    std::string text = std::string(kUnrecordedHeader) + "\n";
    for (const GameRecord& g : games) {
        text += "key " + g.key + "\n";
        text += "started " + g.started + "\n";
        text += "ended " + g.ended + "\n";
        text += "variant " + std::to_string(g.variant) + "\n";
        text += "deal " + (g.deal ? std::to_string(*g.deal) : std::string("-")) + "\n";
        text += "grade " + g.grade + "\n";
        text += "daily " + std::string(g.daily ? "1" : "0") + "\n";
        text += "result " + std::string(ResultText(g.result)) + "\n";
        text += "score " + std::to_string(g.score) + "\n";
        text += "time " + std::to_string(g.timeMs) + "\n";
        text += "moves " + std::to_string(g.moves) + "\n";
        text += "undos " + std::to_string(g.undos) + "\n";
        text += "hints " + std::to_string(g.hints) + "\n";
        text += "redos " + std::to_string(g.redos) + "\n";
        text += "demo " + std::string(g.demo ? "1" : "0") + "\n";
        text += "complete " + std::string(g.complete ? "1" : "0") + "\n";
        text += "actions " + g.actions + "\n";
        text += "end\n";
    }
    return text;
}

void WriteUnrecorded() {
    // The file is replaced whole from the list in memory, so a game must still be in `unrecorded`
    // to remain in the file.
    data_file::Write(GameRecorder::UnrecordedPath(), UnrecordedText(State().unrecorded));
}

// The games of the file, each read into range; a game that does not read is left out (with
// a log line), the others are kept.
std::vector<GameRecord> ReadUnrecorded() {
    std::vector<GameRecord> games;
    std::string text;
    if (data_file::Read(GameRecorder::UnrecordedPath(), text) != data_file::Outcome::Read ||
        text.empty())
        return games;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kUnrecordedHeader) {
        Debug::LogWarning("The file of games not yet in the history does not read; it is ignored");
        return games;
    }
    // `good` gathers the checks of one block: one bad number spoils the game, but "end" resets it,
    // so the next block is judged afresh.
    GameRecord g;
    bool good = true;
    int left = 0;
    while (std::getline(in, line)) {
        // Split at the first space only: "started 2024-05-06 07:08:09" gives the name "started"
        // and the rest, inner space included, as the value. A line without a space, such as "end",
        // is all name.
        const size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        int number = 0;
        long long big = 0;
        if (key == "end") {
            std::vector<RecordedAction> actions;
            // The last checks need the whole block: a valid key, two times of 19 characters, a
            // variant of 1, 2 or 4, and actions that parse. Fields missing from the block fail
            // here too, as an empty time does. The length is tested before ParseActions, which
            // then never runs on an oversized list.
            good = good && GameIdentity::IsValid(g.key) && g.started.size() == 19 &&
                   g.ended.size() == 19 && (g.variant == 1 || g.variant == 2 || g.variant == 4) &&
                   g.actions.size() <= kLongestActions && ParseActions(g.actions, actions);
            if (good)
                games.push_back(g);
            else
                ++left;
            // A fresh record, so that a field missing from the next block cannot take over this
            // game's value.
            g = GameRecord{};
            good = true;
        } else if (key == "key") {
            g.key = value;
        } else if (key == "started") {
            g.started = value;
        } else if (key == "ended") {
            g.ended = value;
        } else if (key == "variant") {
            good = good && platform::TryParseInt(value, g.variant);
        } else if (key == "deal") {
            std::uint32_t deal = 0;
            // A deal that does not parse does not spoil the game; it is kept as one without a
            // known deal.
            if (DealNumber::Parse(value, deal)) g.deal = deal;
        } else if (key == "grade") {
            g.grade = value.substr(0, 40);
        } else if (key == "daily") {
            g.daily = value == "1";
        } else if (key == "result") {
            const auto result = ParseResult(value);
            good = good && result.has_value();
            if (result) g.result = *result;
        } else if (key == "score") {
            good = good && platform::TryParseInt(value, g.score);
        } else if (key == "time") {
            // The whole value must be a number: for "12x" the reading stops before the "x", short
            // of the end, and the game is refused. A negative time is refused as well.
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), big);
            good = good && error == std::errc() && end == value.data() + value.size() && big >= 0;
            g.timeMs = big;
        } else if (key == "moves" || key == "undos" || key == "hints" || key == "redos") {
            // The four counts share one check and one assignment. A refused number may still be
            // assigned, which does no harm because `good` is false by then and the game is dropped
            // at "end".
            good = good && platform::TryParseInt(value, number) && number >= 0;
            (key == "moves"   ? g.moves
             : key == "undos" ? g.undos
             : key == "hints" ? g.hints
                              : g.redos) = number;
        } else if (key == "demo") {
            g.demo = value == "1";
        } else if (key == "complete") {
            g.complete = value == "1";
        } else if (key == "actions") {
            g.actions = value;
        }
    }
    if (left > 0)
        Debug::LogWarning(std::to_string(left) +
                          " games not yet in the history did not read and are left out");
    return games;
}

// Hands every unrecorded game that is not with the writer already over to it.
void HandOverUnrecorded() {
    RecorderState& s = State();
    // Every waiting game is handed over now, so a retry that was due is settled by this call.
    s.retryDue = false;
    for (const GameRecord& g : s.unrecorded) {
        // A game whose key is in flight has no answer yet; submitting it again would put a second
        // job, and a second answer, behind one game.
        if (std::find(s.inFlight.begin(), s.inFlight.end(), g.key) != s.inFlight.end()) continue;
        // Keys are added in the order of the Submit calls, because Drain matches an answer to a
        // game by position alone. Submit leaves its result for Drain even when the job is done on
        // this thread, so `unrecorded` does not change under this loop.
        s.inFlight.push_back(g.key);
        ++s.queued;
        GameRecordWriter::Submit(g);
    }
}

// Written after every action through the background writer, as the saved game is.
void WriteProgress() {
    data_file::Write(GameRecorder::ProgressPath(), ProgressText(State()));
}

// Reads the progress file into `game`; false when there is none or it does not read.
bool ReadProgress(GameRecord& game, std::string& why) {
    std::string text;
    if (data_file::Read(GameRecorder::ProgressPath(), text) != data_file::Outcome::Read) {
        // On every false return `why` says what was wrong, and `game` may be partly filled;
        // GameContinued uses it only after true.
        why = "no record of the game in progress";
        return false;
    }
    if (text.empty()) {
        // The usual state after a game has ended, since End writes an empty text.
        why = "the record of the game in progress is empty";
        return false;
    }
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kProgressHeader) {
        why = "the record of the game in progress does not read";
        return false;
    }
    // The three fields a record cannot do without. The others may be missing and then keep their
    // defaults.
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
            // Milder than ReadUnrecorded: a negative count becomes 0 and one that does not parse
            // is passed over, so a bad count does not cost the player the record of the running
            // game.
            game.undos = number < 0 ? 0 : number;
        } else if (key == "hints" && platform::TryParseInt(value, number)) {
            game.hints = number < 0 ? 0 : number;
        } else if (key == "redos" && platform::TryParseInt(value, number)) {
            game.redos = number < 0 ? 0 : number;
        } else if (key == "complete") {
            game.complete = value == "1";
        } else if (key == "key") {
            // An invalid key is dropped rather than failing the record; the comparison then rests
            // on variant and deal.
            if (GameIdentity::IsValid(value)) game.key = value;
        } else if (key == "actions") {
            std::vector<RecordedAction> actions;
            // Actions that do not parse fail the whole record, since new ones are appended to this
            // same text.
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

// Counts all actions but deals, so an undo counts as a move: move, deal, undo gives 2.
// GameContinued compares the result with the move counter.
int MovesIn(const std::string& actions) {
    std::vector<RecordedAction> list;
    ParseActions(actions, list);
    int moves = 0;
    for (const RecordedAction& a : list)
        if (a.kind != RecordedAction::Kind::Deal) ++moves;
    return moves;
}

// Starts a new record in place of the old one. The chosen variant and the deal number must already
// be those of the game that starts, as they are read here. The counts of undos, hints and redos
// begin at zero; a caller that continues a game sets them afterwards.
void Begin(std::string started, std::string actions, bool complete) {
    RecorderState& s = State();
    // The game keeps the identity it has (a continued game, from the saved game); a game
    // without one gets one, and the next save keeps it.
    if (GameIdentity::Current().empty()) GameIdentity::Current() = GameIdentity::Make();
    s.active = true;
    s.gameOverShown = false;
    s.game = GameRecord{};
    s.game.started = std::move(started);
    s.game.variant = Game::Current().general.ChosenGame;
    s.game.deal = DealNumber::Current();
    const DealFacts facts = FactsOfDeal(s.game.variant, s.game.deal);
    s.game.grade = facts.grade;
    s.game.daily = facts.daily;
    s.game.actions = std::move(actions);
    // Without a known deal the record is never complete, whatever the caller says.
    s.game.complete = complete && s.game.deal.has_value();
    s.game.key = GameIdentity::Current();
    s.movesCounted = MovesIn(s.game.actions);
}

// Copies the running record and adds what is known only at the end. The key comes along in the
// copy, so End may clear the current identity afterwards.
GameRecord Finished(GameResult result) {
    const RecorderState& s = State();
    GameRecord r = s.game;
    r.ended = Now();
    r.result = result;
    r.score = PointsMenager::Value();
    r.timeMs = TimeMenager::GetTimer().Ticks() / platform::TimeSpan::TicksPerMillisecond;
    // ReadUnrecorded refuses a negative time, so one written to the file would cost the game at
    // the next start.
    if (r.timeMs < 0) r.timeMs = 0;
    r.moves = MovesMenager::Value();
    r.demo = DemoRecord::UsedThisGame();
    return r;
}

// Does nothing without an active game, so an end is recorded once: after GameGivenUp, a
// GameStarting that follows finds nothing left to record.
void End(GameResult result) {
    RecorderState& s = State();
    // While recording is suspended the game stays active and its record is left untouched.
    if (!s.active || GameRecorder::Suspended()) return;
    // Once the game-over window was shown, leaving the game is a loss: GivenUp becomes Lost. A
    // win, by the player or the demo, stands.
    if (s.gameOverShown && result != GameResult::Won && result != GameResult::Demo)
        result = GameResult::Lost;
    s.unrecorded.push_back(Finished(result));
    s.active = false;
    // The ended game is kept beside the saved game before the writer stores it, and its
    // identity goes with it: the next game gets a new one.
    GameIdentity::Current().clear();
    // The list is saved before the progress file is emptied, so that the ended game is asked to be
    // kept in one file before it leaves the other. This third step relies on `active` being false
    // by now.
    WriteUnrecorded();
    HandOverUnrecorded();
    WriteProgress();
}

// The one way an action enters the record; each call also saves the progress file.
void Append(const RecordedAction& action) {
    RecorderState& s = State();
    if (!s.active || GameRecorder::Suspended()) return;
    AppendAction(s.game.actions, action);
    if (action.kind != RecordedAction::Kind::Deal) ++s.movesCounted;
    s.gameOverShown = false;  // the player plays on (an undo from the game-over window)
    WriteProgress();
}

// Holds a single notice: a later text replaces the earlier one.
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

std::string GameRecorder::UnrecordedPath() {
    return platform::Files::PersistentDataPath() + "/" + UnrecordedName;
}

void GameRecorder::Open() {
    // Without a data folder neither the writer is opened nor the file of unrecorded games read.
    std::string error;
    if (!platform::Files::PrepareDataDirectory(platform::Files::PersistentDataPath(), error)) {
        Debug::LogError("ERROR: the game history cannot be opened: " + error);
        SetNotice("Your game history cannot be used: " + error);
        return;
    }
    // Queued ahead of the games handed over below, so the count that comes with Opened does not
    // yet include them.
    GameRecordWriter::Open(DatabasePath());
    // Games that ended in an earlier run without reaching the history go in now.
    RecorderState& s = State();
    s.unrecorded = ReadUnrecorded();
    if (!s.unrecorded.empty()) {
        Debug::LogWarning(std::to_string(s.unrecorded.size()) +
                          (s.unrecorded.size() == 1 ? " game" : " games") +
                          " of an earlier run had not reached the history; added now");
        HandOverUnrecorded();
    }
}

// Must come while the points, timer and move counter still belong to the old game. `how` is the
// result to record, unless End turns it into Lost.
void GameRecorder::GameStarting(GameResult how) {
    End(how);
}

// Called once the new game's variant and deal are set, as Begin reads both. The record is saved at
// once, even before a first move.
void GameRecorder::GameStarted() {
    if (Suspended()) return;
    Begin(Now(), "", true);
    WriteProgress();
}

// Takes up the saved record when it belongs to the table now shown, else starts a new one.
void GameRecorder::GameContinued() {
    if (Suspended() || Game::Current().general.ChosenGame <= 0) return;
    GameRecord saved;
    std::string why;
    if (ReadProgress(saved, why)) {
        const int savedMoves = MovesIn(saved.actions);
        // The same game: the same identity when both files have one, else the same deal.
        const bool sameKey = saved.key.empty() || GameIdentity::Current().empty() ||
                             saved.key == GameIdentity::Current();
        // Two unknown deals compare equal, so such a game can be continued too; Begin then marks
        // it incomplete.
        if (sameKey && saved.variant == Game::Current().general.ChosenGame &&
            saved.deal == DealNumber::Current()) {
            // The same game: it keeps its start time and counts. Its actions are whole only
            // when they account for the move counter of the saved table.
            Begin(saved.started, saved.actions,
                  saved.complete && savedMoves == MovesMenager::Value());
            RecorderState& s = State();
            // Set after Begin, which starts from an empty record and would wipe them. The file is
            // not written here; the next reported action does that.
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

// Only marks the game; it stays active, because the player may still undo and play on, which
// Append takes as the end of the mark.
void GameRecorder::GameOverShown() {
    if (!Suspended()) State().gameOverShown = true;
}

void GameRecorder::Moved(int cardId, int column) {
    Append({RecordedAction::Kind::Move, cardId, column});
}

void GameRecorder::Dealt() {
    Append({RecordedAction::Kind::Deal});
}

void GameRecorder::Undone() {
    RecorderState& s = State();
    // Checked here as well as in Append, or the count would rise for an undo that is not recorded.
    if (!s.active || Suspended()) return;
    ++s.game.undos;
    Append({RecordedAction::Kind::Undo});
}

void GameRecorder::Redone() {
    RecorderState& s = State();
    // Counts the redo and saves; it adds nothing to the actions itself.
    if (!s.active || Suspended()) return;
    ++s.game.redos;
    WriteProgress();
}

void GameRecorder::HintShown() {
    RecorderState& s = State();
    if (!s.active || Suspended()) return;
    ++s.game.hints;
    WriteProgress();
}

void GameRecorder::Export(const std::string& path) {
    // Emptied first, so that an empty outcome means no answer yet. Drain fills it when the export
    // has succeeded or failed.
    State().exportOutcome.clear();
    GameRecordWriter::Export(path);
}

std::string GameRecorder::DefaultExportPath() {
    return platform::Files::PersistentDataPath() + "/history.csv";
}

const std::string& GameRecorder::ExportOutcome() {
    return State().exportOutcome;
}

// Games in the database plus those handed over and not yet answered. With 40 stored and 2 queued
// it is 42, and stays 42 as each new game is stored (41 + 1, then 42 + 0). A game the writer
// already knew only leaves the queue, and a failed one is not counted until it is handed over
// again.
int GameRecorder::RecordCount() {
    return State().stored + State().queued;
}

// Includes the games now with the writer, as they leave the list only when stored.
int GameRecorder::UnrecordedCount() {
    return static_cast<int>(State().unrecorded.size());
}

void GameRecorder::RetryNow() {
    // Does not wait for the retry time, but does nothing while an answer is outstanding.
    if (State().inFlight.empty()) HandOverUnrecorded();
}

const std::string& GameRecorder::Notice() {
    return State().notice;
}

// A copy of the running record. Its end time, result, score, time and moves are not filled in, as
// Finished sets them only on the ended game.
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
                // Sets the base that later Stored answers add to; answers arrive oldest first.
                s.stored = result.count;
                // History lost in part: either copies of the files were kept, or the message says
                // so. The second test depends on the words "could not be read" in the message;
                // with other wording the case ends as a plain warning in the log, without a
                // notice.
                if (!result.copyKeptAs.empty() ||
                    (result.setAsideAs.empty() &&
                     result.message.find("could not be read") != std::string::npos)) {
                    Debug::LogError("ERROR: " + result.message);
                    SetNotice(
                        "Part of your game history could not be read" +
                        (result.copyKeptAs.empty()
                             ? std::string(".")
                             : "; its files were kept as " +
                                   std::filesystem::path(result.copyKeptAs).filename().string() +
                                   "."));
                } else if (!result.setAsideAs.empty()) {
                    Debug::LogError("ERROR: " + result.message);
                    SetNotice("Your game history was damaged; it was kept as " +
                              std::filesystem::path(result.setAsideAs).filename().string() +
                              " and a new one was started.");
                } else if (!result.message.empty()) {
                    Debug::LogWarning(result.message);
                }
                break;
            case Kind::OpenFailed:
                // `opened` means that the opening was answered, not that it succeeded.
                s.opened = true;
                Debug::LogError("ERROR: " + result.message);
                SetNotice(
                    "Your game history cannot be used in this run; the games you finish are kept "
                    "and added to it at the next start.");
                break;
            case Kind::NoThread:
                Debug::LogWarning(result.message);
                SetNotice(
                    "Your game history is written as you play: no thread could be started "
                    "for it.");
                break;
            case Kind::Stored: {
                // Each submitted game is answered once, by Stored or StoreFailed, and both take it
                // off `queued` and `inFlight`.
                if (s.queued > 0) --s.queued;
                if (!result.known) ++s.stored;
                // The answer carries no key, so the oldest key in flight must be the game it
                // speaks of. The key is copied before the entry is removed.
                const std::string key = s.inFlight.empty() ? "" : s.inFlight.front();
                if (!s.inFlight.empty()) s.inFlight.pop_front();
                const auto stored = std::find_if(s.unrecorded.begin(), s.unrecorded.end(),
                                                 [&](const GameRecord& g) { return g.key == key; });
                if (stored != s.unrecorded.end()) {
                    // The game leaves the list and its file only now that the database has it; if
                    // the program ends sooner, the next start hands it over again and its key
                    // shows it as known.
                    s.unrecorded.erase(stored);
                    WriteUnrecorded();
                }
                break;
            }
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
                // The key leaves the flight list but the game stays in `unrecorded`, which is what
                // lets HandOverUnrecorded pick it up again.
                if (!s.inFlight.empty()) s.inFlight.pop_front();
                Debug::LogError("ERROR: a game could not be added to the history: " +
                                result.message + "; it is kept and tried again");
                SetNotice("A game could not be added to your history yet (" + result.message +
                          "); it is kept and added as soon as it can be.");
                s.retryDue = true;
                // A failure at second 100 is tried again by the first Update from second 110 on. A
                // further failure moves the time on, and a game that ends sooner takes the waiting
                // ones with it.
                s.retryAt = std::chrono::steady_clock::now() + kRetryAfter;
                break;
        }
    }
}

}  // namespace

// On the desktop every job queued before the call is done and counted on return. In the browser
// build WaitIdle does not block, so jobs still waiting for SQLite stay queued.
void GameRecorder::Settle() {
    GameRecordWriter::WaitIdle();
    Drain();
}

void GameRecorder::Update() {
    // Takes what the writer has finished without waiting for the rest.
    Drain();
    RecorderState& s = State();
    // Waits until nothing is in flight, so that all games of the last attempt are answered before
    // the next begins.
    if (s.retryDue && s.inFlight.empty() && std::chrono::steady_clock::now() >= s.retryAt)
        HandOverUnrecorded();
    if (s.notice.empty()) return;
    // A scene without this object leaves the notice waiting, and a later scene that has it gets
    // the text. Comparing the text first keeps the scene from being marked changed on every call.
    if (platform::GameObject* object = platform::Runtime::Get().scene().Find("HistoryNotice")) {
        if (auto* label = object->GetComponent<platform::TextLabel>();
            label && label->text != s.notice) {
            label->text = s.notice;
            platform::Runtime::Get().scene().MarkChanged();
        }
    }
}
