// SPDX-License-Identifier: GPL-3.0-or-later
// scoring/game_record_store_web: the game history's writer in the browser build. The store is
// the desktop's (scoring/game_record_store: SQLite, the same layout and checks); the page has no
// threads to spare, so this writer does each job in the foreground, in order. In the page,
// SQLite arrives after the first frame (platform/web/sqlite_bridge): until sqlite3_initialize
// succeeds the jobs wait in their queue, and each call to TakeResults or WaitIdle tries again.
// A committed transaction reaches IndexedDB with the other data files.
// Earlier versions kept the history in history.xml beside the database, written whole after
// every game; the first opening without a database carries its games over once, then keeps
// the file as history.xml.carried-over.
#include <sqlite3.h>

#include <deque>
#include <filesystem>
#include <optional>

#include "platform/files.h"
#include "platform/xml.h"
#include "scoring/game_record_csv.h"
#include "scoring/game_record_store.h"
#include "scoring/game_record_writer.h"

namespace {

// history.xml in the folder of the database's path.
std::string OldFileOf(const std::string& path) {
    return (std::filesystem::path(path).parent_path() / "history.xml").string();
}

// The games of an earlier version's history.xml, oldest first. False (with the error) when the
// file does not read; games that no version wrote are left out.
bool ReadOldHistory(const std::string& file, std::vector<GameRecord>& games, std::string& error) {
    std::string text;
    pugi::xml_document document;
    if (!platform::Files::ReadAllText(file, text, error) ||
        !platform::ParseXml(text, document, error))
        return false;
    std::int64_t lastId = 0;
    for (pugi::xml_node n : document.child("History").children("Game")) {
        GameRecord g;
        g.id = n.attribute("id").as_llong();
        const int result = n.attribute("result").as_int();
        if (result < 0 || result > static_cast<int>(GameResult::Demo) || g.id <= lastId) continue;
        lastId = g.id;
        g.started = n.attribute("started").as_string();
        g.ended = n.attribute("ended").as_string();
        g.variant = n.attribute("variant").as_int();
        if (n.attribute("deal"))
            g.deal = static_cast<std::uint32_t>(n.attribute("deal").as_ullong());
        g.grade = n.attribute("grade").as_string();
        g.daily = n.attribute("daily").as_bool();
        g.result = static_cast<GameResult>(result);
        g.score = n.attribute("score").as_int();
        g.timeMs = n.attribute("timeMs").as_llong();
        g.moves = n.attribute("moves").as_int();
        g.undos = n.attribute("undos").as_int();
        g.hints = n.attribute("hints").as_int();
        g.redos = n.attribute("redos").as_int();
        g.demo = n.attribute("demo").as_bool();
        g.complete = n.attribute("complete").as_bool(true);
        g.actions = n.text().as_string();
        games.push_back(std::move(g));
    }
    return true;
}

void RemoveQuietly(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

// What carrying history.xml over did: ok false when its games could not be stored (both files
// are then left as they were, and the next start tries again); message "" or a line for the log.
struct CarriedOver {
    bool ok = true;
    std::string message;
};

// Carries an earlier version's history.xml into a new database at `path`, once: the games go
// into path + ".part" (a part that a closed page left is begun anew), which takes the
// database's name when every game is in; the XML is then kept aside under a name of its own.
// A history.xml that does not read is set aside as the other data files are, and the history
// starts empty.
CarriedOver CarryOver(const std::string& path) {
    const std::string old = OldFileOf(path);
    if (platform::Files::FileExists(path) || !platform::Files::FileExists(old)) return {};
    std::vector<GameRecord> games;
    std::string error;
    if (!ReadOldHistory(old, games, error)) {
        const std::string keptAs = platform::Files::SetAside(old, error);
        return {true, "the old game history (history.xml) cannot be read; it was kept as " +
                          keptAs + " and a new history was started"};
    }
    const std::string part = path + ".part";
    const std::string failed = "the old game history (history.xml) could not be carried over: ";
    for (const std::string& stale : {part, part + "-journal"}) RemoveQuietly(stale);
    {
        GameRecordStore store;
        const GameRecordStore::OpenResult opened = store.Open(part);
        if (!opened.ok || !opened.writable) return {false, failed + opened.message};
        for (GameRecord& g : games) {
            if (!store.Insert(g, error)) {
                store.Close();
                for (const std::string& stale : {part, part + "-journal"}) RemoveQuietly(stale);
                return {false, failed + error};
            }
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) return {false, failed + ec.message()};
    std::filesystem::rename(old, old + ".carried-over", ec);
    return {true, "the old game history (" + std::to_string(games.size()) +
                      " games) was carried over into " +
                      std::filesystem::path(path).filename().string() +
                      (ec ? "; history.xml could not be renamed (" + ec.message() + ")" : "")};
}

struct Job {
    std::optional<std::string> openPath;    // an opening
    std::optional<std::string> exportPath;  // an export; with neither, a game to store
    GameRecord record;
};

struct WriterState {
    GameRecordStore store;
    std::deque<Job> queue;  // waiting for SQLite, in order
    std::vector<GameRecordWriter::Result> results;
    std::string openedPath;  // the last database opened: a store closed by Stop reopens it
    bool openAsked = false;  // games handed over before the first opening wait for it
};

WriterState& Writer() {
    static auto* state = new WriterState;
    return *state;
}

GameRecordWriter::Result ExportCsv(GameRecordStore& store, const std::string& path) {
    GameRecordWriter::Result result;
    result.kind = GameRecordWriter::Result::Kind::ExportFailed;
    if (!store.IsOpen()) {
        result.message = "the game history is not open";
        return result;
    }
    std::string csv = CsvHeader();
    int games = 0;
    const bool read = store.ForEach([&](const GameRecord& g) {
        AppendCsvRow(csv, g);
        ++games;
        return true;
    });
    std::string error;
    if (!read) {
        result.message = "the history could not be read: " + store.LastError();
    } else if (platform::Files::WriteAtomically(path, csv, error)) {
        result.kind = GameRecordWriter::Result::Kind::Exported;
        result.message = path;
        result.count = games;
    } else {
        result.message = error;
    }
    return result;
}

GameRecordWriter::Result Do(GameRecordStore& store, Job& job, const std::string& reopen) {
    if (!store.IsOpen() && !reopen.empty() && !job.openPath) store.Open(reopen);
    if (job.exportPath) return ExportCsv(store, *job.exportPath);
    if (job.openPath) {
        const CarriedOver carried = CarryOver(*job.openPath);
        if (!carried.ok) {
            // No database of its own yet: this run records nothing rather than start one that
            // would leave the old games out for good.
            GameRecordWriter::Result result;
            result.kind = GameRecordWriter::Result::Kind::OpenFailed;
            result.message = carried.message;
            return result;
        }
        GameRecordWriter::Result result =
            GameRecordWriter::OpeningResult(store, store.Open(*job.openPath));
        if (!carried.message.empty())
            result.message =
                carried.message + (result.message.empty() ? "" : "; ") + result.message;
        return result;
    }
    return GameRecordWriter::StoreGame(store, job.record);
}

// Does the queued jobs once SQLite is there.
void Pump() {
    WriterState& w = Writer();
    if (!w.openAsked || w.queue.empty() || sqlite3_initialize() != SQLITE_OK) return;
    while (!w.queue.empty()) {
        Job job = std::move(w.queue.front());
        w.queue.pop_front();
        GameRecordWriter::Result result = Do(w.store, job, w.openedPath);
        if (result.kind == GameRecordWriter::Result::Kind::Opened) w.openedPath = *job.openPath;
        if (result.kind == GameRecordWriter::Result::Kind::OpenFailed) w.openedPath.clear();
        w.results.push_back(std::move(result));
    }
}

void Queue(Job job) {
    Writer().queue.push_back(std::move(job));
    Pump();
}

}  // namespace

// Games handed over before the first opening are stored after it, in their order.
void GameRecordWriter::Open(const std::string& path) {
    WriterState& w = Writer();
    if (!w.openAsked) {
        w.openAsked = true;
        w.queue.push_front({path, std::nullopt, {}});
        Pump();
    } else {
        Queue({path, std::nullopt, {}});
    }
}

void GameRecordWriter::Submit(GameRecord record) {
    Queue({std::nullopt, std::nullopt, std::move(record)});
}

void GameRecordWriter::Export(const std::string& path) {
    Queue({std::nullopt, path, {}});
}

void GameRecordWriter::WaitIdle() {
    Pump();
}

std::vector<GameRecordWriter::Result> GameRecordWriter::TakeResults() {
    Pump();
    std::vector<Result> taken;
    taken.swap(Writer().results);
    return taken;
}

void GameRecordWriter::Stop() {
    Pump();
    Writer().store.Close();
}

void GameRecordWriter::Reset() {
    Stop();
    Writer().queue.clear();
    Writer().results.clear();
    Writer().openedPath.clear();
    Writer().openAsked = false;
}
