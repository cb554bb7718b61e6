// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/data_file.h"

#include <map>

#include "log/debug.h"
#include "platform/file_writer.h"
#include "platform/files.h"

namespace data_file {

using platform::Files;

namespace {

struct State {
    std::map<std::string, std::string> lastBytes;  // path -> the bytes last handed to Write
    std::string savingOff;                         // the notice while saving is off
};

State& TheState() {
    static State state;
    return state;
}

void SetAsideAndLog(const std::string& path, const std::string& why,
                    const std::string& prefix = "ERROR: ") {
    std::string error;
    const std::string keptAs = Files::SetAside(path, error);
    if (keptAs.empty()) {
        // It could not be moved: never write over it in this run.
        Files::ProtectFromWriting(path);
        Debug::LogError(prefix + why + "; it could not be moved aside (" + error +
                        ") and is left as it is");
        platform::FileWriter::ReportFailure(path, error, "the old file could not be moved aside");
    } else {
        Debug::LogError(prefix + why + "; the file was kept as " + keptAs);
    }
}

}  // namespace

Outcome Read(const std::string& path, std::string& contents) {
    // A save of this file still on its way would lose its temporary file below, and the read
    // would miss it: let the writer finish first (it is idle at start-up, where reads happen).
    platform::FileWriter::WaitIdle();
    Files::RemoveStaleTemporaries(path);
    std::string error;
    switch (Files::ReadDataFile(path, contents, error)) {
        case Files::ReadStatus::Ok:
            return Outcome::Read;
        case Files::ReadStatus::Missing:
            return Outcome::Missing;
        case Files::ReadStatus::Forbidden:
        case Files::ReadStatus::Failed:
            // Not a damaged file: what it holds may be perfectly good. It stays, nothing is
            // written over it in this run, and the next start reads it again.
            Files::ProtectFromWriting(path);
            Debug::LogError(
                "ERROR: " + error +
                "; it is left as it is, not written over, and read again at the next start");
            platform::FileWriter::ReportFailure(
                path, error, "it could not be read, so it is left as it is until the next start");
            return Outcome::Unreadable;
        case Files::ReadStatus::NotRegular:
        case Files::ReadStatus::TooLarge:
            SetAsideAndLog(path, error);
            return Outcome::Unusable;
    }
    return Outcome::Unusable;
}

void Reject(const std::string& path, const std::string& why, const std::string& prefix) {
    SetAsideAndLog(path, why, prefix);
}

bool KeepCopy(const std::string& path, const std::string& bytes, const std::string& why,
              const std::string& prefix) {
    std::string error;
    const std::string keptAs = Files::KeepCopy(path, bytes, error);
    if (keptAs.empty()) {
        Debug::LogError(prefix + why + "; no copy of the file could be kept (" + error + ")");
        return false;
    }
    Debug::LogError(prefix + why + "; the file as it was is kept as " + keptAs);
    return true;
}

bool Write(const std::string& path, std::string bytes) {
    State& state = TheState();
    state.lastBytes[path] = bytes;
    if (!state.savingOff.empty()) {
        platform::FileWriter::ReportFailure(path, "not writing " + path + ": saving is off",
                                            state.savingOff);
        return false;
    }
    std::string error;
    const std::string folder = Files::PersistentDataPath();
    if (!Files::PrepareDataDirectory(folder, error)) {
        platform::FileWriter::ReportFailure(path, error, "the data folder cannot be used");
        return false;
    }
    // A data folder removed while the program runs was just made anew: it needs its lock again
    // before anything is written there, or a second program could take it meanwhile.
    if (Files::RenewDataDirectoryLock(folder, error) != Files::LockStatus::Held) {
        Debug::LogError("ERROR: " + error);
        TurnSavingOff(AnotherProgramNotice);
        platform::FileWriter::ReportFailure(path, error, state.savingOff);
        return false;
    }
    platform::FileWriter::Submit(path, std::move(bytes));
    return true;
}

void Retry(const std::string& path) {
    const auto it = TheState().lastBytes.find(path);
    if (it != TheState().lastBytes.end()) Write(path, it->second);
}

std::string PathOf(const std::string& name) {
    return Files::PersistentDataPath() + "/" + name;
}

void WaitUntilWritten() {
    platform::FileWriter::WaitIdle();
}

void TurnSavingOff(const std::string& notice) {
    if (!notice.empty() && TheState().savingOff.empty())
        Debug::LogError("ERROR: saving is off: " + notice);
    TheState().savingOff = notice;
}

const std::string& SavingOffNotice() {
    return TheState().savingOff;
}

void ResetState() {
    TheState() = State{};
}

}  // namespace data_file
