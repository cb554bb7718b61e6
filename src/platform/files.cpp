// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

namespace platform {
namespace {

std::string& OverridePath() {
    static std::string path;
    return path;
}

std::string SystemError(const std::string& what, const std::string& path) {
    // The writer thread calls this too: glibc's strerror is safe on any thread (it keeps the
    // text of an unknown code per thread).
    return what + " " + path + ": " + std::strerror(errno);  // NOLINT(concurrency-mt-unsafe)
}

// Guards the simulated full disk and the write-protected paths, which the writer thread reads.
// Never destroyed: the writer thread may still use them while the program's statics go.
std::mutex& StateMutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

std::atomic<bool>& FlushSetting() {
    static std::atomic<bool>* flush = new std::atomic<bool>(true);
    return *flush;
}
bool FlushToDisk() {
    return FlushSetting().load();
}

long long& FullDiskBudget() {
    static long long budget = -1;
    return budget;
}

std::set<std::string>& ProtectedPaths() {
    static std::set<std::string>* paths = new std::set<std::string>;
    return *paths;
}

struct SimulatedFault {
    Files::Fault fault;
    std::string path;
    int error;
    int times;  // how many more operations fail; negative: all
};

std::vector<SimulatedFault>& Faults() {
    static std::vector<SimulatedFault>* faults = new std::vector<SimulatedFault>;
    return *faults;
}

// True, with errno set, when a simulated fault covers the operation on `path`.
bool Faulted(Files::Fault fault, const std::string& path) {
    std::lock_guard lock(StateMutex());
    for (SimulatedFault& f : Faults()) {
        if (f.fault != fault || f.times == 0) continue;
        if (path == f.path ||
            (path.size() > f.path.size() && path.compare(0, f.path.size(), f.path) == 0 &&
             path[f.path.size()] == '/')) {
            if (f.times > 0) --f.times;
            errno = f.error;
            return true;
        }
    }
    return false;
}

// How many of `wanted` bytes the simulated disk still takes; 0 sets errno as a full disk does.
size_t RoomFor(size_t wanted) {
    std::lock_guard lock(StateMutex());
    long long& budget = FullDiskBudget();
    if (budget < 0) return wanted;
    const size_t room = std::min<size_t>(wanted, static_cast<size_t>(budget));
    budget -= static_cast<long long>(room);
    if (room == 0) errno = ENOSPC;
    return room;
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const size_t chunk = RoomFor(data.size() - done);
        if (chunk == 0) return false;
        const ssize_t n = ::write(fd, data.data() + done, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string Files::PersistentDataPath() {
    std::string path = OverridePath();
    if (path.empty()) {
        // Nothing in the program sets the environment, so reading it is safe on any thread.
        const char* xdg = std::getenv("XDG_DATA_HOME");  // NOLINT(concurrency-mt-unsafe)
        if (xdg && *xdg) {
            path = std::string(xdg) + "/spider-patience";
        } else {
            const char* home = std::getenv("HOME");  // NOLINT(concurrency-mt-unsafe): as above
            path = std::string(home && *home ? home : ".") + "/.local/share/spider-patience";
        }
    }
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

void Files::SetPersistentDataPath(const std::string& path) {
    OverridePath() = path;
}

void Files::SimulateFullDiskAfter(long long bytes) {
    std::lock_guard lock(StateMutex());
    FullDiskBudget() = bytes;
}

void Files::SimulateFault(Fault fault, const std::string& path, int error, int times) {
    std::lock_guard lock(StateMutex());
    Faults().push_back({fault, path, error, times});
}

void Files::ClearSimulatedFaults() {
    std::lock_guard lock(StateMutex());
    Faults().clear();
}

void Files::SetFlushToDisk(bool flush) {
    FlushSetting() = flush;
}

void Files::ProtectFromWriting(const std::string& path) {
    std::lock_guard lock(StateMutex());
    ProtectedPaths().insert(path);
}

void Files::ClearWriteProtection() {
    std::lock_guard lock(StateMutex());
    ProtectedPaths().clear();
}

bool Files::FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Files::DirectoryExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Files::CreateDirectories(const std::string& path, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (DirectoryExists(path)) return true;
    error = "cannot create directory " + path + ": " + (ec ? ec.message() : "not a directory");
    return false;
}

bool Files::ReadAllText(const std::string& path, std::string& contents, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = SystemError("cannot open", path);
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        error = SystemError("cannot read", path);
        return false;
    }
    contents = buffer.str();
    return true;
}

bool Files::AppendText(const std::string& path, const std::string& text, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = SystemError("cannot open", path);
        return false;
    }
    const bool written = WriteAll(fd, text);
    if (!written) error = SystemError("cannot write", path);
    if (::close(fd) != 0 && written) {
        error = SystemError("cannot close", path);
        return false;
    }
    return written;
}

bool Files::WriteAtomically(const std::string& path, const std::string& contents,
                            std::string& error, std::string* reason) {
    auto fail = [&](const std::string& what, const std::string& where) {
        if (reason)
            *reason = std::strerror(errno);  // NOLINT(concurrency-mt-unsafe): as in SystemError
        error = SystemError(what, where);
        return false;
    };
    {
        std::lock_guard lock(StateMutex());
        if (ProtectedPaths().count(path)) {
            if (reason) *reason = "the file there could not be read, so it is left as it is";
            error = "not writing " + path + ": it could not be read, so it is left as it is";
            return false;
        }
    }
    // mkostemp creates the file with O_CREAT|O_EXCL and mode 0600: an existing file, link or
    // folder of that name makes it pick another name, never open the existing one.
    std::string temporary = path + ".tmp-XXXXXX";
    const int fd =
        Faulted(Fault::CreateTemporary, path) ? -1 : ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return fail("cannot create a temporary file for", path);
    bool ok = WriteAll(fd, contents);
    if (!ok) fail("cannot write", temporary);
    const bool durable = FlushToDisk();
    if (ok && durable && ::fsync(fd) != 0) ok = fail("cannot flush", temporary);
    if (::close(fd) != 0 && ok) ok = fail("cannot close", temporary);
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) ok = fail("cannot replace", path);
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    const std::string directory = std::filesystem::path(path).parent_path().string();
    const int dirFd =
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        if (durable) ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

Files::ReadStatus Files::ReadDataFile(const std::string& path, std::string& contents,
                                      std::string& error, size_t cap) {
    contents.clear();
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        error = SystemError("cannot find", path);
        return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + " is not a regular file";
        return ReadStatus::NotRegular;
    }
    // O_NOFOLLOW and O_NONBLOCK: something swapped in since the look above is neither followed
    // nor waited on; fstat then checks what was really opened.
    const int fd = Faulted(Fault::Open, path)
                       ? -1
                       : ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int cause = errno;
        error = SystemError("cannot open", path);
        if (cause == EACCES || cause == EPERM) return ReadStatus::Forbidden;
        if (cause == ELOOP) return ReadStatus::NotRegular;
        return cause == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + " is not a regular file";
        return ReadStatus::NotRegular;
    }
    if (static_cast<unsigned long long>(st.st_size) > cap) {
        error = path + " is too large (" + std::to_string(st.st_size) + " bytes)";
        return ReadStatus::TooLarge;
    }
    // Read until the end, but never more than the cap: the file may grow while it is read, so
    // the buffer starts at the size it has now and grows up to one byte over the cap.
    std::string buffer(static_cast<size_t>(st.st_size) + 1, '\0');
    size_t done = 0;
    while (true) {
        if (done == buffer.size()) {
            if (buffer.size() > cap) break;
            buffer.resize(std::min<size_t>(buffer.size() * 2, cap + 1));
        }
        const ssize_t n = Faulted(Fault::Read, path)
                              ? -1
                              : ::read(fd, buffer.data() + done, buffer.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = SystemError("cannot read", path);
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    if (done > cap) {
        error = path + " is too large";
        return ReadStatus::TooLarge;
    }
    buffer.resize(done);
    contents = std::move(buffer);
    return ReadStatus::Ok;
}

bool Files::PrepareDataDirectory(const std::string& path, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const std::string parent = std::filesystem::path(path).parent_path().string();
        std::error_code ec;
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
            error = SystemError("cannot create the data folder", path);
            return false;
        }
        if (::stat(path.c_str(), &st) != 0) {
            error = SystemError("cannot use the data folder", path);
            return false;
        }
    }
    if (!S_ISDIR(st.st_mode)) {
        error = "the data folder " + path + " is not a folder";
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        error = "the data folder " + path + " belongs to another user";
        return false;
    }
    return true;
}

namespace {

// The lock this process holds on a data folder: the folder and the open lock file.
struct HeldLock {
    std::string folder;
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
};

HeldLock& TheHeldLock() {
    static HeldLock* held = new HeldLock;
    return *held;
}

std::string Generation(const std::string& path, int n) {
    return path + ".rejected" + (n == 0 ? "" : "." + std::to_string(n));
}

constexpr int Generations = 5;

// Moves the older rejected generations of `path` one on, dropping the oldest, so that the
// first rejected name is free.
void ShiftGenerations(const std::string& path) {
    std::error_code ec;
    // rename and remove_all act on links themselves, never on what they point at.
    std::filesystem::remove_all(Generation(path, Generations - 1), ec);
    for (int n = Generations - 2; n >= 0; --n) {
        struct stat st {};
        if (::lstat(Generation(path, n).c_str(), &st) == 0)
            ::rename(Generation(path, n).c_str(), Generation(path, n + 1).c_str());
    }
}

// Clears the lock file's name of what cannot serve as a lock file: a link or anything else is
// unlinked (never followed), a folder is kept aside with its contents.
bool ClearLockName(const std::string& lockPath, std::string& error) {
    struct stat st {};
    if (::lstat(lockPath.c_str(), &st) != 0) return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) return !Files::SetAside(lockPath, error).empty();
    if (::unlink(lockPath.c_str()) != 0 && errno != ENOENT) {
        error = SystemError("cannot replace the lock file", lockPath);
        return false;
    }
    return true;
}

}  // namespace

Files::LockStatus Files::LockDataDirectory(const std::string& path, std::string& error) {
    const std::string lockPath = path + "/spider-patience.lock";
    for (int attempt = 0; attempt < 4; ++attempt) {
        // O_NOFOLLOW: a planted link is neither followed nor truncated; O_NONBLOCK: a FIFO is
        // not waited on. The file stays open for the life of the process: so does the lock.
        int fd = Faulted(Fault::Open, lockPath)
                     ? -1
                     : ::open(lockPath.c_str(),
                              O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        struct stat st {};
        bool replace = false;
        if (fd < 0) {
            const int cause = errno;
            replace = cause == ELOOP || cause == EISDIR || cause == EACCES || cause == EPERM ||
                      cause == ENXIO;
            if (!replace) {
                error = SystemError("cannot open the lock file", lockPath);
                return LockStatus::Unavailable;
            }
        } else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            ::close(fd);
            replace = true;
        }
        if (replace) {
            if (!ClearLockName(lockPath, error)) return LockStatus::Unavailable;
            continue;
        }
        if (Faulted(Fault::Lock, lockPath) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool busy = errno == EWOULDBLOCK;
            error = busy ? "another Spider Patience is using the data folder " + path
                         : SystemError("cannot lock", lockPath);
            ::close(fd);
            return busy ? LockStatus::HeldByAnother : LockStatus::Unavailable;
        }
        // Between the open and the lock another program may have replaced the file: the lock
        // counts only when it is on the file the name gives now.
        struct stat now {};
        if (::lstat(lockPath.c_str(), &now) == 0 && now.st_dev == st.st_dev &&
            now.st_ino == st.st_ino) {
            HeldLock& held = TheHeldLock();
            if (held.fd >= 0) ::close(held.fd);
            held = {path, fd, st.st_dev, st.st_ino};
            return LockStatus::Held;
        }
        ::close(fd);
    }
    error = "the lock file " + lockPath + " keeps changing";
    return LockStatus::Unavailable;
}

Files::LockStatus Files::RenewDataDirectoryLock(const std::string& path, std::string& error) {
    const HeldLock& held = TheHeldLock();
    if (held.fd < 0 || held.folder != path) return LockStatus::Held;
    struct stat now {};
    const std::string lockPath = path + "/spider-patience.lock";
    if (::lstat(lockPath.c_str(), &now) == 0 && now.st_dev == held.device &&
        now.st_ino == held.inode)
        return LockStatus::Held;
    return LockDataDirectory(path, error);
}

void Files::ReleaseDataDirectoryLock() {
    HeldLock& held = TheHeldLock();
    if (held.fd >= 0) ::close(held.fd);
    held = {};
}

std::string Files::SetAside(const std::string& path, std::string& error) {
    ShiftGenerations(path);
    std::string target = Generation(path, 0);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        error = SystemError("cannot move aside", path);
        return "";
    }
    return target;
}

std::string Files::KeepCopy(const std::string& path, const std::string& bytes, std::string& error) {
    ShiftGenerations(path);
    std::string target = Generation(path, 0);
    // A folder or anything else still at the name (it could not be moved on) is not replaced.
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) {
        error = "cannot keep a copy of " + path + ": " + target + " is in the way";
        return "";
    }
    if (!WriteAtomically(target, bytes, error)) return "";
    return target;
}

void Files::RemoveStaleTemporaries(const std::string& path) {
    const std::filesystem::path file(path);
    const std::string prefix = file.filename().string() + ".tmp";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        // NAME.tmp (older builds) and NAME.tmp-XXXXXX; unlink removes a link, not its target.
        if (name == prefix || (name.size() == prefix.size() + 7 &&
                               name.compare(0, prefix.size() + 1, prefix + "-") == 0))
            ::unlink(entry.path().c_str());
    }
}

}  // namespace platform
