// SPDX-License-Identifier: GPL-3.0-or-later
// platform/files: the application's data directory and the few file operations the game needs.
// Every operation reports failure through its result and a readable error text; none throws.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

class Files {
  public:
    // The application's private data directory, without a trailing "/":
    // the one set by SetPersistentDataPath, else $XDG_DATA_HOME/spider-patience,
    // else ~/.local/share/spider-patience.
    static std::string PersistentDataPath();
    // Overrides the data directory (the --data-dir option, tests); empty restores the default.
    static void SetPersistentDataPath(const std::string& path);

    // The largest data file that is read (two orders of magnitude above the largest real save).
    static constexpr size_t MaxDataFileSize = 4u << 20;
    // How reading a data file ended.
    enum class ReadStatus {
        Ok,          // contents hold the whole file
        Missing,     // nothing of that name
        NotRegular,  // a link, folder, FIFO, device or socket: never opened for reading
        TooLarge,    // larger than the cap
        Forbidden,   // exists but its permissions do not let it be opened
        Failed,      // an input/output error
    };

    static bool FileExists(const std::string& path);
    static bool DirectoryExists(const std::string& path);
    // Creates the directory and any missing parents; true when it exists afterwards.
    static bool CreateDirectories(const std::string& path, std::string& error);
    // Reads the whole file as bytes.
    static bool ReadAllText(const std::string& path, std::string& contents, std::string& error);
    // Reads a data file only when it is a regular file (a link is not followed, a FIFO is not
    // waited on) of at most `cap` bytes; anything else gives its status and a readable error.
    static ReadStatus ReadDataFile(const std::string& path, std::string& contents,
                                   std::string& error, size_t cap = MaxDataFileSize);

    // Creates the data directory (mode 0700) when missing and checks that it can be used: a
    // directory that belongs to this user. False with a readable error otherwise.
    static bool PrepareDataDirectory(const std::string& path, std::string& error);
    // How taking the data directory's lock ended.
    enum class LockStatus { Held, HeldByAnother, Unavailable };
    // Takes an exclusive lock on the data directory (flock on its lock file, held until the
    // process ends), so that one program at a time uses it. Something at the lock file's name
    // that is not a regular file of this user (a link, a folder, a file that cannot be opened)
    // is replaced first, a link never followed; a folder there is kept aside. Held only when
    // the lock is on the file the name gives once it is taken. Unavailable (with a readable
    // error) when the lock file cannot be made, as in a read-only directory, or flock fails.
    static LockStatus LockDataDirectory(const std::string& path, std::string& error);
    // Checks that the lock this process took on `path` is still on the file named there: a
    // data folder removed and made anew (by the next save) has lost it, and the lock is then
    // taken again. Held when this process took no lock on `path`.
    static LockStatus RenewDataDirectoryLock(const std::string& path, std::string& error);
    // Lets go of the lock taken by LockDataDirectory (tests).
    static void ReleaseDataDirectoryLock();
    // Moves a file the program cannot use out of the way, keeping up to five generations
    // (NAME.rejected, NAME.rejected.1, ... NAME.rejected.4; the oldest is dropped first).
    // Returns the name it now has, or "" with a readable error.
    static std::string SetAside(const std::string& path, std::string& error);
    // Writes `bytes` (WriteAtomically) at the rejected name of `path`, the older generations
    // moved on as by SetAside; `path` itself is not touched. Returns the name written, or ""
    // with a readable error.
    static std::string KeepCopy(const std::string& path, const std::string& bytes,
                                std::string& error);
    // Removes the temporary files that a save killed halfway left beside `path`.
    static void RemoveStaleTemporaries(const std::string& path);
    // From now on (until the reset) every write to `path` fails and leaves it as it is: a file
    // that exists but could not be read is never overwritten in the same run.
    static void ProtectFromWriting(const std::string& path);
    static void ClearWriteProtection();
    // Appends text to the file, creating it when missing.
    static bool AppendText(const std::string& path, const std::string& text, std::string& error);
    // Replaces the file's contents in one step: the bytes go to a new temporary file beside it
    // (a name of its own, created exclusively with mode 0600, so no planted file or link is
    // ever opened), which is flushed to disk and then renamed over the old file. If anything
    // fails on the way, the old file is left as it was. `reason` gets the short cause alone
    // ("No space left on device") when given. Safe to call from any thread.
    static bool WriteAtomically(const std::string& path, const std::string& contents,
                                std::string& error, std::string* reason = nullptr);

    // Whether WriteAtomically flushes the file and its directory to the disk (the default).
    // Only a power cut, never a killed program, can lose an unflushed write; the tests turn it
    // off for speed.
    static void SetFlushToDisk(bool flush);
    // Makes writes fail as on a full disk once `bytes` more bytes have been written
    // (tests); a negative number turns the fault off.
    static void SimulateFullDiskAfter(long long bytes);
    // The system calls a fault can be put on (tests), each as the operating system would fail it.
    enum class Fault {
        Open,  // opening a data file or the lock file (EACCES: one the player may not open)
        Read,  // reading a data file that was opened (EIO: a failing disk)
        CreateTemporary,  // creating the temporary file of a write (EACCES, EROFS: an unwritable
                          // folder)
        Lock,             // flock on the data folder's lock file (ENOLCK)
    };
    // From now on (until ClearSimulatedFaults, or for the next `times` operations when that is
    // not negative) the operation fails with errno `error` for `path` and for everything inside
    // it when it is a folder, so that the tests of these failures also run as root, whom the
    // permissions do not stop.
    static void SimulateFault(Fault fault, const std::string& path, int error, int times = -1);
    static void ClearSimulatedFaults();
};

}  // namespace platform
