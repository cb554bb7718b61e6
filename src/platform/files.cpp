#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

std::string& OverridePath() {
    static std::string path;
    return path;
}

std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

long long& FullDiskBudget() {
    static long long budget = -1;
    return budget;
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        size_t chunk = data.size() - done;
        long long& budget = FullDiskBudget();
        if (budget >= 0) {
            if (budget == 0) {
                errno = ENOSPC;
                return false;
            }
            chunk = std::min<size_t>(chunk, static_cast<size_t>(budget));
            budget -= static_cast<long long>(chunk);
        }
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
        const char* xdg = std::getenv("XDG_DATA_HOME");
        if (xdg && *xdg) {
            path = std::string(xdg) + "/spider-patience";
        } else {
            const char* home = std::getenv("HOME");
            path = std::string(home && *home ? home : ".") + "/.local/share/spider-patience";
        }
    }
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

void Files::SetPersistentDataPath(const std::string& path) { OverridePath() = path; }

void Files::SimulateFullDiskAfter(long long bytes) { FullDiskBudget() = bytes; }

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

bool Files::WriteAtomically(const std::string& path, const std::string& contents, std::string& error) {
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = SystemError("cannot create", temporary);
        return false;
    }
    bool ok = WriteAll(fd, contents);
    if (!ok) error = SystemError("cannot write", temporary);
    if (ok && ::fsync(fd) != 0) {
        error = SystemError("cannot flush", temporary);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = SystemError("cannot close", temporary);
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = SystemError("cannot replace", path);
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    const std::string directory = std::filesystem::path(path).parent_path().string();
    const int dirFd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace platform
