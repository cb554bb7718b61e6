#include "platform/file_writer.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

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
        s.wake.wait(lock, [&] { return s.stopping || !s.queue.empty(); });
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

}  // namespace

void FileWriter::Submit(const std::string& path, std::string bytes) {
    WriterState& s = State();
    std::lock_guard lock(s.mutex);
    const auto queued = std::find_if(s.queue.begin(), s.queue.end(),
                                     [&](const Pending& p) { return p.path == path; });
    if (queued != s.queue.end())
        queued->bytes = std::move(bytes);  // only the newest bytes of a file are worth writing
    else
        s.queue.push_back({path, std::move(bytes)});
    if (!s.thread.joinable()) {
        s.stopping = false;
        s.thread = std::thread(Run);
    }
    s.wake.notify_one();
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
        if (!s.thread.joinable()) return;
        s.stopping = true;
        thread = std::move(s.thread);
    }
    s.wake.notify_one();
    thread.join();
}

}  // namespace platform
