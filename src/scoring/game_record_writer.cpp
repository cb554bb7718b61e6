// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/game_record_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "scoring/game_record_csv.h"
#include "scoring/game_record_store.h"

namespace {

// Does the game history's work on one background thread: opening the database, storing finished
// games and exporting them as CSV. Each request becomes a Job in a queue under one mutex; the
// thread takes jobs in order, runs them with the mutex released, and leaves a result for each
// until TakeResults collects them. The first job starts the thread, and so does the first one
// after Stop; a restarted thread reopens the last database unless its first job is itself an
// opening. The store belongs to that thread alone, so the lock guards only the queue, the results
// and the flags.
struct Job {
    std::optional<std::string> openPath;    // an opening
    std::optional<std::string> exportPath;  // an export; with neither, a game to store
    GameRecord record;
};

// Writes the history as CSV beside the target and renames it over the target when whole.
GameRecordWriter::Result ExportCsv(GameRecordStore& store, const std::string& path) {
    using Kind = GameRecordWriter::Result::Kind;
    GameRecordWriter::Result result;
    result.kind = Kind::ExportFailed;
    if (!store.IsOpen()) {
        result.message = "the game history is not open";
        return result;
    }
    // Whatever has the temporary name (a file left by a killed export, or a link planted
    // there) is removed, never opened: the new file is made exclusively and no link is
    // followed, so the export cannot write outside the folder it was asked for.
    const std::string temporary = path + ".part";
    std::error_code removeError;
    if (std::filesystem::symlink_status(temporary, removeError).type() !=
        std::filesystem::file_type::directory)
        std::filesystem::remove(temporary, removeError);
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!file) {
        const int openError = errno;
        if (fd >= 0) ::close(fd);
        errno = openError;
        // NOLINTNEXTLINE(concurrency-mt-unsafe): glibc keeps the text per thread (platform/files)
        result.message = std::string(std::strerror(errno));
        return result;
    }
    std::string chunk = CsvHeader();
    int games = 0;
    bool ok = true;
    const bool read = store.ForEach([&](const GameRecord& g) {
        AppendCsvRow(chunk, g);
        ++games;
        if (chunk.size() > (1u << 20)) {
            ok = std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size();
            chunk.clear();
        }
        return ok;
    });
    if (ok && !chunk.empty()) ok = std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size();
    const int writeError = errno;
    if (std::fclose(file) != 0) ok = false;
    std::error_code ec;
    if (ok && read) std::filesystem::rename(temporary, path, ec);
    if (!ok || !read || ec) {
        // NOLINTNEXTLINE(concurrency-mt-unsafe): as above
        const std::string writeFailure = std::strerror(writeError);
        result.message = !read ? "the history could not be read: " + store.LastError()
                         : ec  ? ec.message()
                               : writeFailure;
        std::filesystem::remove(temporary, ec);
        return result;
    }
    result.kind = Kind::Exported;
    result.message = path;
    result.count = games;
    return result;
}

struct WriterState {
    std::mutex mutex;
    std::condition_variable wake;  // new work or the stop request
    std::condition_variable idle;  // a job finished
    std::deque<Job> queue;
    std::vector<GameRecordWriter::Result> results;
    bool working = false;
    bool stopping = false;
    bool foreground = false;  // no thread could be started: jobs are done on the caller's thread
    GameRecordStore foregroundStore;  // the caller's store in that case (the frame loop's thread)
    std::string openedPath;           // the last database opened: a thread started again reopens it
    std::thread thread;
};

// Never destroyed: a program that ends without Stop loses at most the jobs still queued, as a
// killed one would.
WriterState& State() {
    static WriterState* state = new WriterState;
    return *state;
}

GameRecordWriter::Result Do(GameRecordStore& store, Job& job, const std::string& reopen) {
    if (!store.IsOpen() && !reopen.empty() && !job.openPath) store.Open(reopen);
    if (job.exportPath) return ExportCsv(store, *job.exportPath);
    if (job.openPath) return GameRecordWriter::OpeningResult(store, store.Open(*job.openPath));
    return GameRecordWriter::StoreGame(store, job.record);
}

void Run() {
    WriterState& s = State();
    GameRecordStore store;  // lives on this thread only
    std::unique_lock lock(s.mutex);
    for (;;) {
        // A stop request does not drop work: with three jobs queued, the wait passes three times
        // at once, and only the fourth round finds the queue empty and ends the loop.
        s.wake.wait(lock, [&] { return s.stopping || !s.queue.empty(); });
        if (s.queue.empty()) break;  // stopping, and everything is done
        Job job = std::move(s.queue.front());
        s.queue.pop_front();
        // The job has left the queue but is not done; without this flag WaitIdle would see an
        // empty queue and return too early.
        s.working = true;
        const std::string reopen = s.openedPath;
        lock.unlock();
        GameRecordWriter::Result result = Do(store, job, reopen);
        lock.lock();
        s.working = false;
        if (result.kind == GameRecordWriter::Result::Kind::Opened) s.openedPath = *job.openPath;
        if (result.kind == GameRecordWriter::Result::Kind::OpenFailed) s.openedPath.clear();
        // Added under the same lock that clears working, so a caller released by WaitIdle finds
        // this result in TakeResults.
        s.results.push_back(std::move(result));
        s.idle.notify_all();
    }
    lock.unlock();
    store.Close();
}

// Starts the writer thread; false when the system gives none.
bool StartThread(WriterState& s) {
    if (GameRecordWriter::ThreadsRefusedForTests()) return false;
    try {
        s.stopping = false;
        s.thread = std::thread(Run);
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void Queue(Job job) {
    WriterState& s = State();
    std::unique_lock lock(s.mutex);
    if (!s.foreground && !s.thread.joinable() && !StartThread(s)) {
        // No thread to be had: every job is done at once on the caller's thread from now on.
        // The frame waits for each game's transaction, but the history goes on being kept.
        s.foreground = true;
        GameRecordWriter::Result note;
        note.kind = GameRecordWriter::Result::Kind::NoThread;
        note.message =
            "no thread could be started for the game history; games are recorded at once instead";
        s.results.push_back(std::move(note));
    }
    if (s.foreground) {
        const std::string reopen = s.openedPath;
        s.working = true;
        lock.unlock();
        GameRecordWriter::Result result = Do(s.foregroundStore, job, reopen);
        lock.lock();
        s.working = false;
        if (result.kind == GameRecordWriter::Result::Kind::Opened) s.openedPath = *job.openPath;
        if (result.kind == GameRecordWriter::Result::Kind::OpenFailed) s.openedPath.clear();
        s.results.push_back(std::move(result));
        s.idle.notify_all();
        return;
    }
    s.queue.push_back(std::move(job));
    s.wake.notify_one();
}

}  // namespace

void GameRecordWriter::Open(const std::string& path) {
    Queue({path, std::nullopt, {}});
}

void GameRecordWriter::Export(const std::string& path) {
    Queue({std::nullopt, path, {}});
}

void GameRecordWriter::Submit(GameRecord record) {
    Queue({std::nullopt, std::nullopt, std::move(record)});
}

void GameRecordWriter::WaitIdle() {
    WriterState& s = State();
    std::unique_lock lock(s.mutex);
    s.idle.wait(lock, [&] { return s.queue.empty() && !s.working; });
}

std::vector<GameRecordWriter::Result> GameRecordWriter::TakeResults() {
    WriterState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<Result> taken;
    taken.swap(s.results);
    return taken;
}

void GameRecordWriter::Stop() {
    WriterState& s = State();
    std::thread thread;
    {
        std::lock_guard lock(s.mutex);
        s.foregroundStore.Close();  // closing writes the log into the database file
        if (!s.thread.joinable()) return;
        s.stopping = true;
        thread = std::move(s.thread);
    }
    s.wake.notify_one();
    thread.join();
}

void GameRecordWriter::Reset() {
    Stop();
    WriterState& s = State();
    std::lock_guard lock(s.mutex);
    s.openedPath.clear();
    s.results.clear();
    s.foreground = false;
    refuseThreads_ = false;
}
