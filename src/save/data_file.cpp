#include "save/data_file.h"

#include "log/debug.h"
#include "platform/file_writer.h"
#include "platform/files.h"

namespace data_file {

using platform::Files;

namespace {

void SetAsideAndLog(const std::string& path, const std::string& why, const std::string& prefix = "ERROR: ") {
    std::string error;
    const std::string keptAs = Files::SetAside(path, error);
    if (keptAs.empty()) {
        // It could not be moved: never write over it in this run.
        Files::ProtectFromWriting(path);
        Debug::LogError(prefix + why + "; it could not be moved aside (" + error + ") and is left as it is");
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
            Files::ProtectFromWriting(path);
            Debug::LogError("ERROR: " + error + "; it is left as it is and not written over");
            platform::FileWriter::ReportFailure(
                path, error, "the file there cannot be read, so it is left as it is");
            return Outcome::Unusable;
        case Files::ReadStatus::NotRegular:
        case Files::ReadStatus::TooLarge:
        case Files::ReadStatus::Failed:
            SetAsideAndLog(path, error);
            return Outcome::Unusable;
    }
    return Outcome::Unusable;
}

void Reject(const std::string& path, const std::string& why, const std::string& prefix) {
    SetAsideAndLog(path, why, prefix);
}

bool Write(const std::string& path, std::string bytes) {
    std::string error;
    if (!Files::PrepareDataDirectory(Files::PersistentDataPath(), error)) {
        platform::FileWriter::ReportFailure(path, error, "the data folder cannot be used");
        return false;
    }
    platform::FileWriter::Submit(path, std::move(bytes));
    return true;
}

std::string PathOf(const std::string& name) { return Files::PersistentDataPath() + "/" + name; }

void WaitUntilWritten() {
    platform::FileWriter::WaitIdle();
}

}  // namespace data_file
