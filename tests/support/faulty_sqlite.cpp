// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/faulty_sqlite.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace {

// Stands between SQLite and its default VFS and fails reads or writes on demand. Set registers the
// wrapper on its first call, then stores the two flags. From then on the library opens files
// through Open, which has the real VFS open the file and then installs a method table whose
// functions forward to the real ones. Read, Write and Truncate check their flag at each call, so a
// change also reaches files that are already open.
std::atomic<bool> failReads{false};
std::atomic<bool> failWrites{false};
sqlite3_vfs* real = nullptr;
sqlite3_vfs wrapper;
sqlite3_io_methods methods;
const sqlite3_io_methods* realMethods = nullptr;

// The file as the library sees it: the real file's object follows the wrapper's header.
struct Wrapped {
    sqlite3_file base;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

Wrapped* W(sqlite3_file* f) {
    return reinterpret_cast<Wrapped*>(f);
}

int Close(sqlite3_file* f) {
    return W(f)->Real()->pMethods->xClose(W(f)->Real());
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    if (failReads) return SQLITE_IOERR_READ;
    return W(f)->Real()->pMethods->xRead(W(f)->Real(), out, amount, offset);
}
int Write(sqlite3_file* f, const void* in, int amount, sqlite3_int64 offset) {
    if (failWrites) return SQLITE_FULL;
    return W(f)->Real()->pMethods->xWrite(W(f)->Real(), in, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    // Changing a file's size counts as a write here, so it fails before the real file is touched.
    if (failWrites) return SQLITE_FULL;
    return W(f)->Real()->pMethods->xTruncate(W(f)->Real(), size);
}
int Sync(sqlite3_file* f, int flags) {
    return W(f)->Real()->pMethods->xSync(W(f)->Real(), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return W(f)->Real()->pMethods->xFileSize(W(f)->Real(), size);
}
int Lock(sqlite3_file* f, int level) {
    return W(f)->Real()->pMethods->xLock(W(f)->Real(), level);
}
int Unlock(sqlite3_file* f, int level) {
    return W(f)->Real()->pMethods->xUnlock(W(f)->Real(), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return W(f)->Real()->pMethods->xCheckReservedLock(W(f)->Real(), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return W(f)->Real()->pMethods->xFileControl(W(f)->Real(), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return W(f)->Real()->pMethods->xSectorSize(W(f)->Real());
}
int DeviceCharacteristics(sqlite3_file* f) {
    return W(f)->Real()->pMethods->xDeviceCharacteristics(W(f)->Real());
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return W(f)->Real()->pMethods->xShmMap(W(f)->Real(), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return W(f)->Real()->pMethods->xShmLock(W(f)->Real(), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    W(f)->Real()->pMethods->xShmBarrier(W(f)->Real());
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return W(f)->Real()->pMethods->xShmUnmap(W(f)->Real(), deleteFlag);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    Wrapped* w = W(f);
    // SQLite calls xClose even after a failed open if pMethods is set, so it stays null until the
    // real file is open.
    w->base.pMethods = nullptr;
    const int rc = real->xOpen(real, name, w->Real(), flags, outFlags);
    if (rc != SQLITE_OK || !w->Real()->pMethods) return rc;
    // The table is filled once, at the first successful open, and shared by later files; each
    // function still finds the real methods through its own file's object.
    if (!realMethods) {
        realMethods = w->Real()->pMethods;
        methods = *realMethods;
        methods.iVersion = realMethods->iVersion < 3 ? realMethods->iVersion : 3;
        methods.xClose = Close;
        methods.xRead = Read;
        methods.xWrite = Write;
        methods.xTruncate = Truncate;
        methods.xSync = Sync;
        methods.xFileSize = FileSize;
        methods.xLock = Lock;
        methods.xUnlock = Unlock;
        methods.xCheckReservedLock = CheckReservedLock;
        methods.xFileControl = FileControl;
        methods.xSectorSize = SectorSize;
        methods.xDeviceCharacteristics = DeviceCharacteristics;
        methods.xShmMap = ShmMap;
        methods.xShmLock = ShmLock;
        methods.xShmBarrier = ShmBarrier;
        methods.xShmUnmap = ShmUnmap;
        // SQLite uses these two only from version 3 on. A real version of 3 ends up as 2 here, so
        // pages come through Read, where failReads can act.
        methods.xFetch = nullptr;
        methods.xUnfetch = nullptr;
        if (methods.iVersion >= 3) methods.iVersion = 2;  // no memory mapping through the wrapper
    }
    w->base.pMethods = &methods;
    return rc;
}

}  // namespace

namespace faulty_sqlite {

void Set(bool reads, bool writes) {
    static const bool registered = [] {
        sqlite3_initialize();
        // Must come before the registration below: after it the default is the wrapper itself, and
        // Open would call itself without end.
        real = sqlite3_vfs_find(nullptr);
        wrapper = *real;
        wrapper.zName = "faulty";
        // SQLite allocates this many bytes per file, so both objects must fit: a header of 8 and a
        // real object of 120 make 128.
        wrapper.szOsFile = static_cast<int>(sizeof(Wrapped)) + real->szOsFile;
        wrapper.xOpen = Open;
        return sqlite3_vfs_register(&wrapper, 1) == SQLITE_OK;
    }();
    (void)registered;
    failReads = reads;
    failWrites = writes;
}

}  // namespace faulty_sqlite
