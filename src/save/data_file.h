// save/data_file: how the game reads and writes each of its data files (game.xml,
// settings.xml, statistics.xml, and any file added beside them), so that nothing the player
// has is lost or overwritten:
//   - Read: only a regular file of a sane size is read. Anything else (a link, folder, FIFO or
//     device, a file over the cap, an I/O error) is moved aside with Files::SetAside before
//     anything is written in its place; a file whose permissions forbid reading is left where
//     it is and is not written over in this run.
//   - Reject: a file that was read but cannot be used (not well-formed, inconsistent) is
//     moved aside the same way.
//   - Write: the bytes go to the background writer (Files::WriteAtomically there).
// Each outcome is one log line that names the file and, when it was moved, its new name.
#pragma once

#include <string>
#include <utility>

namespace data_file {

enum class Outcome {
    Read,      // contents hold the file
    Missing,   // there is no such file (a first start)
    Unusable,  // it could not be read; it was moved aside or protected, and logged
};

Outcome Read(const std::string& path, std::string& contents);
// Moves a file that was read but cannot be used aside and logs prefix + why with its new name.
void Reject(const std::string& path, const std::string& why, const std::string& prefix = "ERROR: ");
// Hands a copy of the bytes to the writer thread (the data folder is created first when
// missing). False, logged, when the data folder cannot be used; the write's own outcome
// arrives through platform::FileWriter::TakeResults.
bool Write(const std::string& path, std::string bytes);
// Waits until everything handed to Write is on disk or has failed (pause, quit, tests).
void WaitUntilWritten();

// The path of the data file of that name: the data folder followed by "/" + name.
std::string PathOf(const std::string& name);
// A data file's path worked out at its first use (when the data folder is fixed) and kept
// until Clear (a fresh start of the process state).
class LazyPath {
  public:
    explicit LazyPath(std::string name) : name_(std::move(name)) {}
    const std::string& Get() {
        if (path_.empty()) path_ = PathOf(name_);
        return path_;
    }
    void Clear() { path_.clear(); }

  private:
    std::string name_, path_;
};

}  // namespace data_file
