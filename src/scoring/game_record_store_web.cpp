// SPDX-License-Identifier: GPL-3.0-or-later
// scoring/game_record_store_web: the game history in the browser build. The desktop keeps it in
// SQLite on a writer thread; the page has no threads to spare and no SQLite (its source built
// for the browser would add about as much to the first download as the whole game), so this
// store keeps the games in a list, gives the history window, the records and the CSV export
// the same answers from it, and keeps the list in history.xml beside the database's path,
// written whole after every game through the file writer (and so to IndexedDB). The writer
// does each job at once in the foreground. Stores opened on the same path share one list.
// A history.xml that does not read is set aside, as the other data files, and a new one begun.
#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "platform/file_writer.h"
#include "platform/files.h"
#include "platform/text_forms.h"
#include "platform/xml.h"
#include "scoring/game_record_csv.h"
#include "scoring/game_record_store.h"
#include "scoring/game_record_writer.h"

namespace {

// The games of each history, by its path, oldest first.
std::map<std::string, std::vector<GameRecord>>& Histories() {
    static auto* histories = new std::map<std::string, std::vector<GameRecord>>;
    return *histories;
}

// history.xml in the folder of the database's path.
std::string FileOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "history.xml";
}

void Save(const std::string& path) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("History");
    for (const GameRecord& g : Histories()[path]) {
        pugi::xml_node n = root.append_child("Game");
        n.append_attribute("id") = static_cast<long long>(g.id);
        n.append_attribute("started") = g.started.c_str();
        n.append_attribute("ended") = g.ended.c_str();
        n.append_attribute("variant") = g.variant;
        if (g.deal) n.append_attribute("deal") = static_cast<unsigned long long>(*g.deal);
        n.append_attribute("grade") = g.grade.c_str();
        n.append_attribute("daily") = g.daily;
        n.append_attribute("result") = static_cast<int>(g.result);
        n.append_attribute("score") = g.score;
        n.append_attribute("timeMs") = static_cast<long long>(g.timeMs);
        n.append_attribute("moves") = g.moves;
        n.append_attribute("undos") = g.undos;
        n.append_attribute("hints") = g.hints;
        n.append_attribute("redos") = g.redos;
        n.append_attribute("demo") = g.demo;
        n.append_attribute("complete") = g.complete;
        n.text() = g.actions.c_str();
    }
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    platform::FileWriter::Submit(FileOf(path), out.str());
}

// Reads the list kept for the path the first time it is opened; true when the file was there
// and read, or is not there yet.
bool Load(const std::string& path, std::string& setAsideAs, std::string& message) {
    if (Histories().count(path)) return true;
    std::vector<GameRecord>& games = Histories()[path];
    const std::string file = FileOf(path);
    if (!platform::Files::FileExists(file)) return true;
    std::string text, error;
    pugi::xml_document document;
    if (!platform::Files::ReadAllText(file, text, error) ||
        !platform::ParseXml(text, document, error)) {
        message = "the game history cannot be read (" + error + "); a new one is begun";
        setAsideAs = platform::Files::SetAside(file, error);
        return false;
    }
    for (pugi::xml_node n : document.child("History").children("Game")) {
        GameRecord g;
        g.id = n.attribute("id").as_llong();
        g.started = n.attribute("started").as_string();
        g.ended = n.attribute("ended").as_string();
        g.variant = n.attribute("variant").as_int();
        if (n.attribute("deal"))
            g.deal = static_cast<std::uint32_t>(n.attribute("deal").as_ullong());
        g.grade = n.attribute("grade").as_string();
        g.daily = n.attribute("daily").as_bool();
        const int result = n.attribute("result").as_int();
        if (result < 0 || result > static_cast<int>(GameResult::Demo) || g.id <= 0 ||
            (!games.empty() && g.id <= games.back().id))
            continue;  // not a game this program wrote: left out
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

// A store's handle: any address that is not null says "open" (the store holds no database).
sqlite3* OpenHandle() {
    static char handle;
    return reinterpret_cast<sqlite3*>(&handle);
}

bool Matches(const GameRecord& g, const GameRecordStore::Filter& filter) {
    return (!filter.variant || g.variant == filter.variant) &&
           (!filter.result || g.result == *filter.result);
}

}  // namespace

GameRecordStore::~GameRecordStore() {
    Close();
}

GameRecordStore::OpenResult GameRecordStore::Open(const std::string& path, bool readOnly) {
    Close();
    path_ = path;
    db_ = OpenHandle();
    OpenResult result;
    Load(path, result.setAsideAs, result.message);
    result.ok = true;
    result.writable = !readOnly;
    result.foundVersion = Histories()[path].empty() ? 0 : SchemaVersion;
    return result;
}

void GameRecordStore::Close() {
    db_ = nullptr;
}

bool GameRecordStore::Insert(GameRecord& record, std::string& error) {
    if (!db_) {
        error = "the game history is not open";
        return false;
    }
    std::vector<GameRecord>& games = Histories()[path_];
    record.id = games.empty() ? 1 : games.back().id + 1;
    games.push_back(record);
    Save(path_);
    lastError_.clear();
    return true;
}

std::vector<GameRecord> GameRecordStore::Page(const Filter& filter, int offset, int limit) {
    std::vector<GameRecord> page;
    if (!db_) return page;
    const std::vector<GameRecord>& games = Histories()[path_];
    int skipped = 0;
    for (auto it = games.rbegin(); it != games.rend() && static_cast<int>(page.size()) < limit;
         ++it) {
        if (!Matches(*it, filter)) continue;
        if (skipped++ < offset) continue;
        GameRecord listed = *it;
        listed.actions.clear();  // a page is listed without the lists of actions
        page.push_back(std::move(listed));
    }
    return page;
}

int GameRecordStore::Count(const Filter& filter) {
    if (!db_) return 0;
    const std::vector<GameRecord>& games = Histories()[path_];
    return static_cast<int>(std::count_if(games.begin(), games.end(),
                                          [&](const GameRecord& g) { return Matches(g, filter); }));
}

std::optional<GameRecord> GameRecordStore::Find(std::int64_t id) {
    if (!db_) return std::nullopt;
    for (const GameRecord& g : Histories()[path_])
        if (g.id == id) return g;
    return std::nullopt;
}

GameRecordStore::Summary GameRecordStore::SummaryOf(int variant) {
    Summary sum;
    if (!db_) return sum;
    for (const GameRecord& g : Histories()[path_]) {
        if (g.variant != variant) continue;
        sum.games += 1;
        const bool won = g.result == GameResult::Won;
        if (won) sum.won += 1;
        if (won && g.undos == 0) {
            sum.wonWithoutUndo += 1;
            sum.bestScoreWithoutUndo =
                sum.wonWithoutUndo == 1 ? g.score : std::max(sum.bestScoreWithoutUndo, g.score);
            sum.bestTimeWithoutUndoMs =
                sum.wonWithoutUndo == 1 ? g.timeMs : std::min(sum.bestTimeWithoutUndoMs, g.timeMs);
        }
        if (won && g.hints == 0) {
            sum.wonWithoutHints += 1;
            sum.bestScoreWithoutHints =
                sum.wonWithoutHints == 1 ? g.score : std::max(sum.bestScoreWithoutHints, g.score);
            sum.bestTimeWithoutHintsMs = sum.wonWithoutHints == 1
                                             ? g.timeMs
                                             : std::min(sum.bestTimeWithoutHintsMs, g.timeMs);
        }
        if (g.result == GameResult::NewGame) sum.leftByNewGame += 1;
        if (g.result == GameResult::Restarted) sum.leftByRestart += 1;
    }
    return sum;
}

std::vector<GameRecordStore::SeriesPoint> GameRecordStore::Series(int variant) {
    std::vector<SeriesPoint> series;
    if (!db_) return series;
    for (const GameRecord& g : Histories()[path_])
        if (g.variant == variant)
            series.push_back({g.result == GameResult::Won, g.timeMs, g.moves});
    return series;
}

bool GameRecordStore::ForEach(const std::function<bool(const GameRecord&)>& each) {
    if (!db_) return false;
    for (const GameRecord& g : Histories()[path_])
        if (!each(g)) break;
    return true;
}

// --- the writer, in the foreground ----------------------------------------------------------

namespace {

struct WriterState {
    GameRecordStore store;
    std::vector<GameRecordWriter::Result> results;
    std::vector<GameRecord> early;  // games that came before the opening
};

WriterState& Writer() {
    static auto* state = new WriterState;
    return *state;
}

}  // namespace

void GameRecordWriter::Open(const std::string& path) {
    WriterState& w = Writer();
    const GameRecordStore::OpenResult opened = w.store.Open(path);
    Result result;
    result.kind = Result::Kind::Opened;
    result.message = opened.message;
    result.setAsideAs = opened.setAsideAs;
    result.count = w.store.Count({});
    w.results.push_back(result);
    std::vector<GameRecord> early;
    early.swap(w.early);
    for (GameRecord& g : early) Submit(std::move(g));
}

void GameRecordWriter::Submit(GameRecord record) {
    WriterState& w = Writer();
    if (!w.store.IsOpen()) {
        w.early.push_back(std::move(record));
        return;
    }
    Result result;
    std::string error;
    if (w.store.Insert(record, error)) {
        result.kind = Result::Kind::Stored;
        result.id = record.id;
    } else {
        result.kind = Result::Kind::StoreFailed;
        result.message = error;
    }
    w.results.push_back(result);
}

void GameRecordWriter::Export(const std::string& path) {
    WriterState& w = Writer();
    Result result;
    result.kind = Result::Kind::ExportFailed;
    if (!w.store.IsOpen()) {
        result.message = "the game history is not open";
        w.results.push_back(result);
        return;
    }
    std::string csv = CsvHeader();
    int games = 0;
    w.store.ForEach([&](const GameRecord& g) {
        AppendCsvRow(csv, g);
        ++games;
        return true;
    });
    std::string error;
    if (platform::Files::WriteAtomically(path, csv, error)) {
        result.kind = Result::Kind::Exported;
        result.message = path;
        result.count = games;
    } else {
        result.message = error;
    }
    w.results.push_back(result);
}

void GameRecordWriter::WaitIdle() {}

std::vector<GameRecordWriter::Result> GameRecordWriter::TakeResults() {
    std::vector<Result> taken;
    taken.swap(Writer().results);
    return taken;
}

void GameRecordWriter::Stop() {
    Writer().store.Close();
}

void GameRecordWriter::Reset() {
    Stop();
    Writer().results.clear();
    Writer().early.clear();
    Histories().clear();
}
