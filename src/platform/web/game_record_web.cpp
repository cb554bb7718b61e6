// platform/web/game_record_web: the game history in the browser build, for now kept in memory
// for the life of the page. The desktop keeps it in SQLite on a writer thread; the page has no
// threads to spare and no SQLite yet (its source built for the browser would add about as much
// to the first download as the whole game), so this store gives the history window, the
// records and the CSV export the same answers from a list of this session's games, and the
// writer does each job at once in the foreground. Stores opened on the same path share one list.
#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/files.h"
#include "scoring/game_record_csv.h"
#include "scoring/game_record_store.h"
#include "scoring/game_record_writer.h"

namespace {

// The games of each history, by its path, oldest first.
std::map<std::string, std::vector<GameRecord>>& Histories() {
    static auto* histories = new std::map<std::string, std::vector<GameRecord>>;
    return *histories;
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
