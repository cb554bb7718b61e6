// SPDX-License-Identifier: GPL-3.0-or-later
// platform/web/file_writer_web: the browser's file writer. A page has no threads to spare, and
// its files live in memory (emscripten's file system) until they are copied to IndexedDB, so
// every file is written at once, in the foreground, and the page is then told that files
// changed: it copies them to IndexedDB in the background (web/storage.js). Under node the
// files are the real ones on disk and the call is a no-op.
#include <emscripten.h>

#include "platform/file_writer.h"
#include "platform/files.h"

namespace platform {
namespace {

struct WriterState {
    std::vector<FileWriter::Result> results;
};

WriterState& State() {
    static WriterState* state = new WriterState;
    return *state;
}

}  // namespace

EM_JS(void, spider_files_changed, (), {
    if (Module["spiderFilesChanged"]) Module["spiderFilesChanged"]();
});

void FileWriter::Submit(const std::string& path, std::string bytes) {
    Result result;
    result.path = path;
    result.ok = Files::WriteAtomically(path, bytes, result.error, &result.reason);
    State().results.push_back(std::move(result));
    spider_files_changed();
}

void FileWriter::WaitIdle() {}

std::vector<FileWriter::Result> FileWriter::TakeResults() {
    std::vector<Result> taken;
    taken.swap(State().results);
    return taken;
}

void FileWriter::ReportFailure(const std::string& path, const std::string& error,
                               const std::string& reason) {
    State().results.push_back({path, false, error, reason});
}

bool FileWriter::Busy() {
    return false;
}

void FileWriter::Stop() {}

}  // namespace platform
