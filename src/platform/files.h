// platform/files: the application's data directory and the few file operations the game needs.
// Every operation reports failure through its result and a readable error text; none throws.
#pragma once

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

    static bool FileExists(const std::string& path);
    static bool DirectoryExists(const std::string& path);
    // Creates the directory and any missing parents; true when it exists afterwards.
    static bool CreateDirectories(const std::string& path, std::string& error);
    // Reads the whole file as bytes.
    static bool ReadAllText(const std::string& path, std::string& contents, std::string& error);
    // Appends text to the file, creating it when missing.
    static bool AppendText(const std::string& path, const std::string& text, std::string& error);
    // Replaces the file's contents in one step: the bytes go to a temporary file beside it,
    // which is flushed to disk and then renamed over the old file. If anything fails on the
    // way, the old file is left as it was.
    static bool WriteAtomically(const std::string& path, const std::string& contents, std::string& error);

    // Makes writes fail as on a full disk once `bytes` more bytes have been written
    // (tests); a negative number turns the fault off.
    static void SimulateFullDiskAfter(long long bytes);
};

}  // namespace platform
