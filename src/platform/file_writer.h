// SPDX-License-Identifier: GPL-3.0-or-later
// platform/file_writer: the one background thread that writes the data files, so the frame
// loop never waits for the disk. The caller builds a file's bytes and hands over a copy; the
// writer replaces the file atomically (Files::WriteAtomically). For each file only the newest
// bytes count: bytes still waiting when newer ones arrive are dropped. The outcome of every
// write waits in one queue that the frame loop drains.
//
// Use: FileWriter::Submit(path, bytes) after every change; FileWriter::WaitIdle() where the
// program must know the files are on disk (pause, quit); FileWriter::TakeResults() once a frame.
// Where no thread can be started (the system refuses one, or a build without threads calls
// WriteInForeground), Submit writes the file at once on the caller's thread instead, with the
// same results; play goes on either way.
#pragma once

#include <string>
#include <vector>

namespace platform {

class FileWriter {
  public:
    // The outcome of one write.
    struct Result {
        std::string path;
        bool ok = false;
        std::string error;   // the full message for the log, "" when ok
        std::string reason;  // the short cause for the player ("No space left on device")
    };

    // Queues the bytes for the file; starts the thread on first use. Never blocks on the disk.
    static void Submit(const std::string& path, std::string bytes);
    // Returns once every file submitted before the call has been written or has failed.
    static void WaitIdle();
    // The results of the writes finished since the last call, oldest first.
    static std::vector<Result> TakeResults();
    // Writes what is pending, then ends the thread (quit, test reset, before a fork). The next
    // Submit starts it again.
    static void Stop();
    // Adds a failure found without writing (a file that may not be written over) to the results.
    static void ReportFailure(const std::string& path, const std::string& error,
                              const std::string& reason);
    // True while bytes wait or a write is under way.
    static bool Busy();
    // From now on every Submit writes at once on the caller's thread (true), or hands the bytes
    // to the writer thread again (false, the default). Pending bytes are written first.
    static void WriteInForeground(bool foreground);
    // True when writes happen on the caller's thread: asked for, or no thread could be started.
    static bool WritesInForeground();
    // Holds the writer thread before its next write until Release (tests: what is submitted
    // meanwhile waits, so that it can be seen which bytes replace which).
    static void Hold();
    static void Release();
    // Makes starting the writer thread fail as when the system has no thread to give (tests).
    static void SimulateNoThreads(bool fail);
};

}  // namespace platform
