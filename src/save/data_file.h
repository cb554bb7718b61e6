// SPDX-License-Identifier: GPL-3.0-or-later
// save/data_file: how the game reads and writes each of its data files (game.xml,
// settings.xml, statistics.xml, and any file added beside them), so that nothing the player
// has is lost or overwritten:
//   - Read: only a regular file of a sane size is read. Anything else (a link, folder, FIFO or
//     device, a file over the cap) is moved aside with Files::SetAside before anything is
//     written in its place. A file that could not be read (its permissions forbid it, the open
//     or a read failed) is not a damaged file: it is left where it is, never written over in
//     this run, the player is told, and the next start tries again.
//   - Reject: a file that was read but cannot be used (not well-formed, inconsistent) is
//     moved aside the same way.
//   - KeepCopy: a file that was read and is about to be replaced by a repaired copy keeps its
//     bytes as a copy at the rejected name, so that a good file is always in place.
//   - Write: the bytes go to the background writer (Files::WriteAtomically there). The last
//     bytes of each file are kept, so that a failed write can be tried again (Retry).
// Each outcome is one log line that names the file and, when it was moved, its new name.
#pragma once

#include <string>
#include <utility>

namespace data_file {

// The notice while another program may be using the data folder.
inline constexpr const char* AnotherProgramNotice =
    "Another Spider Patience may be running; this one will not save";

enum class Outcome {
    Read,        // contents hold the file
    Missing,     // there is no such file (a first start)
    Unusable,    // not a regular file of a sane size: it was moved aside, and logged
    Unreadable,  // it could not be read: left in place, never written over in this run, logged
                 // and reported to the player
};

Outcome Read(const std::string& path, std::string& contents);
// Moves a file that was read but cannot be used aside and logs prefix + why with its new name.
void Reject(const std::string& path, const std::string& why, const std::string& prefix = "ERROR: ");
// Keeps `bytes` (the file as it was read) at the file's rejected name, the older rejected
// generations moved on as by Reject, and logs prefix + why. The file itself stays in place
// until its repaired copy replaces it. False, logged, when the copy could not be written.
bool KeepCopy(const std::string& path, const std::string& bytes, const std::string& why,
              const std::string& prefix = "ERROR: ");
// Hands a copy of the bytes to the writer thread (the data folder is created first when
// missing). False, logged, when the data folder cannot be used; the write's own outcome
// arrives through platform::FileWriter::TakeResults.
bool Write(const std::string& path, std::string bytes);
// Writes again the last bytes handed to Write for `path` (after its write failed).
void Retry(const std::string& path);
// Waits until everything handed to Write is on disk or has failed (pause, quit, tests).
void WaitUntilWritten();
// Turns every later Write into a failure reported with `notice` (the data folder's lock could
// not be taken for certain, so another program may be saving there); "" turns saving on.
void TurnSavingOff(const std::string& notice);
// The notice given to TurnSavingOff; "" while saving is on.
const std::string& SavingOffNotice();
// Forgets the kept bytes and turns saving on (tests).
void ResetState();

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
