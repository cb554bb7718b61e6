// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_writer.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/console.h"
#include "platform/files.h"

namespace platform {
namespace {

struct Pending {
    std::string path;
    std::string bytes;
};

struct WriterState {
    std::mutex mutex;
    std::condition_variable wake;  // new work or the stop request
    std::condition_variable idle;  // a write finished
    std::deque<Pending> queue;     // at most one entry per path
    std::vector<FileWriter::Result> results;
    bool writing = false;
    bool stopping = false;
    bool held = false;        // Hold: the thread waits before its next write
    bool foreground = false;  // WriteInForeground, or no thread could be started
    bool noThreads = false;   // SimulateNoThreads
    std::thread thread;
};

// Never destroyed, like the state of Files it uses; a program that ends without Stop loses
// at most the writes still pending, as a killed one would.
WriterState& State() {
    static WriterState* state = new WriterState;
    return *state;
}

void Run() {
    WriterState& s = State();
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.wake.wait(lock, [&] { return s.stopping || (!s.queue.empty() && !s.held); });
        if (s.queue.empty()) return;  // stopping, and everything is written
        Pending next = std::move(s.queue.front());
        s.queue.pop_front();
        s.writing = true;
        lock.unlock();
        FileWriter::Result result;
        result.path = next.path;
        result.ok = Files::WriteAtomically(next.path, next.bytes, result.error, &result.reason);
        lock.lock();
        s.writing = false;
        s.results.push_back(std::move(result));
        s.idle.notify_all();
    }
}

// Writes one file on the calling thread and keeps its result, as the thread does. The caller
// holds no lock: the results are locked for the push alone.
void WriteNow(const std::string& path, const std::string& bytes) {
    FileWriter::Result result;
    result.path = path;
    result.ok = Files::WriteAtomically(path, bytes, result.error, &result.reason);
    WriterState& s = State();
    std::lock_guard lock(s.mutex);
    s.results.push_back(std::move(result));
    s.idle.notify_all();
}

// Starts the writer thread; false when the system gives none.
bool StartThread(WriterState& s) {
    if (s.noThreads) return false;
    try {
        s.stopping = false;
        s.thread = std::thread(Run);
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace

void FileWriter::Submit(const std::string& path, std::string bytes) {
    WriterState& s = State();
    std::unique_lock lock(s.mutex);
    if (!s.foreground && !s.thread.joinable() && !StartThread(s)) {
        // No thread to be had: the files are written in the foreground from now on. Each
        // write costs the frame its time, but nothing is lost and play goes on.
        s.foreground = true;
        Console::Warning(
            "no thread could be started for the file writer; files are written at once instead");
    }
    if (s.foreground) {
        // Nothing waits for a thread here (Stop wrote it all); were anything left, it goes
        // first, unless these newer bytes replace it.
        std::deque<Pending> left;
        left.swap(s.queue);
        lock.unlock();
        for (const Pending& p : left)
            if (p.path != path) WriteNow(p.path, p.bytes);
        WriteNow(path, bytes);
        return;
    }
    const auto queued = std::find_if(s.queue.begin(), s.queue.end(),
                                     [&](const Pending& p) { return p.path == path; });
    if (queued != s.queue.end())
        queued->bytes = std::move(bytes);  // only the newest bytes of a file are worth writing
    else
        s.queue.push_back({path, std::move(bytes)});
    s.wake.notify_one();
}

void FileWriter::WriteInForeground(bool foreground) {
    Stop();  // what is pending is written first
    WriterState& s = State();
    std::lock_guard lock(s.mutex);
    s.foreground = foreground;
}

bool FileWriter::WritesInForeground() {
    WriterState& s = State();
    std::lock_guard lock(s.mutex);
    return s.foreground;
}

void FileWriter::Hold() {
    WriterState& s = State();
    std::lock_guard lock(s.mutex);
    s.held = true;
}

void FileWriter::Release() {
    WriterState& s = State();
    {
        std::lock_guard lock(s.mutex);
        s.held = false;
    }
    s.wake.notify_all();
}

void FileWriter::SimulateNoThreads(bool fail) {
    WriterState& s = State();
    std::lock_guard lock(s.mutex);
    s.noThreads = fail;
}

void FileWriter::WaitIdle() {
    WriterState& s = State();
    std::unique_lock lock(s.mutex);
    s.idle.wait(lock, [&] { return s.queue.empty() && !s.writing; });
}

std::vector<FileWriter::Result> FileWriter::TakeResults() {
    WriterState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<Result> taken;
    taken.swap(s.results);
    return taken;
}

void FileWriter::ReportFailure(const std::string& path, const std::string& error,
                               const std::string& reason) {
    WriterState& s = State();
    std::lock_guard lock(s.mutex);
    s.results.push_back({path, false, error, reason});
}

bool FileWriter::Busy() {
    WriterState& s = State();
    std::lock_guard lock(s.mutex);
    return !s.queue.empty() || s.writing;
}

void FileWriter::Stop() {
    WriterState& s = State();
    std::thread thread;
    {
        std::lock_guard lock(s.mutex);
        s.held = false;  // what is pending is written, held or not
        if (!s.thread.joinable()) return;
        s.stopping = true;
        thread = std::move(s.thread);
    }
    s.wake.notify_one();
    thread.join();
}

}  // namespace platform
