// SPDX-License-Identifier: GPL-3.0-or-later
// platform/web/sqlite_bridge: SQLite's C interface in the page's module, answered by the
// page's SQLite module (spider-sqlite, the amalgamation built alone), which the page loads
// after the first frame so that the first load stays small. The calls the game history's
// store makes are forwarded through web/sqlite_client.js, which copies strings between the two
// modules' memories; the SQLite module opens the files of this module's file system (the page
// mounts it there), so the database lives with the other data files and reaches IndexedDB
// with them. Until the module is there, sqlite3_initialize fails and an opening gives a
// handle that only reports so. Handles and statements are the SQLite module's addresses,
// never dereferenced here. Under node the program links the amalgamation itself instead.
#include <emscripten.h>
#include <sqlite3.h>

#include <cstdarg>
#include <cstdint>
#include <cstdlib>

namespace {

// The handle an opening gets while the SQLite module is not loaded (its addresses are aligned,
// so 1 is never one of them).
sqlite3* const kNotLoaded = reinterpret_cast<sqlite3*>(1);

// The calls, by number: web/sqlite_client.js keeps the same list in the same order.
enum class Op {
    Open,
    Close,
    Errmsg,
    ExtendedErrcode,
    Exec,
    DbConfigFlag,
    BusyTimeout,
    Changes,
    LastInsertRowid,
    Prepare,
    Finalize,
    Step,
    BindInt64,
    BindText,
    BindNull,
    ColumnInt64,
    ColumnText,
    ColumnBytes,
    ColumnType,
};

EM_JS(int, spider_sqlite_ready, (), { return Module["spiderSqlite"] ? 1 : 0; });
EM_JS(int, spider_sqlite_call, (int op, int a, int b, int c, int d),
      { return Module["spiderSqlite"].call(op, a, b, c, d); });

int Call(Op op, int a = 0, int b = 0, int c = 0, int d = 0) {
    return spider_sqlite_call(static_cast<int>(op), a, b, c, d);
}

template <typename T>
int Arg(T* pointer) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(pointer));
}

}  // namespace

extern "C" {

SQLITE_API int sqlite3_initialize(void) {
    return spider_sqlite_ready() ? SQLITE_OK : SQLITE_ERROR;
}

SQLITE_API int sqlite3_open_v2(const char* filename, sqlite3** db, int flags, const char*) {
    if (!spider_sqlite_ready()) {
        *db = kNotLoaded;
        return SQLITE_CANTOPEN;
    }
    return Call(Op::Open, Arg(filename), Arg(db), flags);
}

SQLITE_API int sqlite3_close_v2(sqlite3* db) {
    if (!db || db == kNotLoaded) return SQLITE_OK;
    return Call(Op::Close, Arg(db));
}

SQLITE_API const char* sqlite3_errmsg(sqlite3* db) {
    if (db == kNotLoaded) return "the page's SQLite module is not loaded yet";
    if (!db) return "out of memory";
    return reinterpret_cast<const char*>(Call(Op::Errmsg, Arg(db)));
}

SQLITE_API int sqlite3_extended_errcode(sqlite3* db) {
    if (!db || db == kNotLoaded) return SQLITE_CANTOPEN;
    return Call(Op::ExtendedErrcode, Arg(db));
}

// Runs the statements; a callback is not supported (nobody here passes one). An error's text
// is copied into this module's memory, to be freed with sqlite3_free.
SQLITE_API int sqlite3_exec(sqlite3* db, const char* sql,
                            int (*callback)(void*, int, char**, char**), void*, char** errmsg) {
    if (errmsg) *errmsg = nullptr;
    if (callback) return SQLITE_MISUSE;
    if (!db || db == kNotLoaded) return SQLITE_MISUSE;
    return Call(Op::Exec, Arg(db), Arg(sql), Arg(errmsg));
}

SQLITE_API void sqlite3_free(void* p) {
    std::free(p);
}

SQLITE_API int sqlite3_db_config(sqlite3* db, int op, ...) {
    std::va_list args;
    va_start(args, op);
    const int value = va_arg(args, int);
    va_end(args);
    if (!db || db == kNotLoaded) return SQLITE_MISUSE;
    return Call(Op::DbConfigFlag, Arg(db), op, value);
}

SQLITE_API int sqlite3_busy_timeout(sqlite3* db, int ms) {
    if (!db || db == kNotLoaded) return SQLITE_MISUSE;
    return Call(Op::BusyTimeout, Arg(db), ms);
}

SQLITE_API int sqlite3_changes(sqlite3* db) {
    if (!db || db == kNotLoaded) return 0;
    return Call(Op::Changes, Arg(db));
}

SQLITE_API sqlite3_int64 sqlite3_last_insert_rowid(sqlite3* db) {
    if (!db || db == kNotLoaded) return 0;
    std::int32_t halves[2] = {0, 0};
    Call(Op::LastInsertRowid, Arg(db), Arg(halves));
    return static_cast<sqlite3_int64>((static_cast<std::uint64_t>(halves[1]) << 32) |
                                      static_cast<std::uint32_t>(halves[0]));
}

// The page's SQLite keeps a rollback journal (there is no shared memory for a write-ahead
// log), so there is never anything to checkpoint.
SQLITE_API int sqlite3_wal_checkpoint_v2(sqlite3*, const char*, int, int* log, int* checkpointed) {
    if (log) *log = 0;
    if (checkpointed) *checkpointed = 0;
    return SQLITE_OK;
}

SQLITE_API int sqlite3_prepare_v2(sqlite3* db, const char* sql, int bytes, sqlite3_stmt** stmt,
                                  const char** tail) {
    *stmt = nullptr;
    if (tail) *tail = nullptr;
    if (!db || db == kNotLoaded) return SQLITE_MISUSE;
    return Call(Op::Prepare, Arg(db), Arg(sql), bytes, Arg(stmt));
}

SQLITE_API int sqlite3_finalize(sqlite3_stmt* stmt) {
    if (!stmt) return SQLITE_OK;
    return Call(Op::Finalize, Arg(stmt));
}

SQLITE_API int sqlite3_step(sqlite3_stmt* stmt) {
    if (!stmt) return SQLITE_MISUSE;
    return Call(Op::Step, Arg(stmt));
}

SQLITE_API int sqlite3_bind_int64(sqlite3_stmt* stmt, int index, sqlite3_int64 value) {
    const auto bits = static_cast<std::uint64_t>(value);
    return Call(Op::BindInt64, Arg(stmt), index, static_cast<int>(bits & 0xffffffffu),
                static_cast<int>(bits >> 32));
}

// The text is always copied into the SQLite module, whatever `destructor` says.
SQLITE_API int sqlite3_bind_text(sqlite3_stmt* stmt, int index, const char* text, int bytes,
                                 void (*)(void*)) {
    return Call(Op::BindText, Arg(stmt), index, Arg(text), bytes);
}

SQLITE_API int sqlite3_bind_null(sqlite3_stmt* stmt, int index) {
    return Call(Op::BindNull, Arg(stmt), index);
}

SQLITE_API sqlite3_int64 sqlite3_column_int64(sqlite3_stmt* stmt, int column) {
    std::int32_t halves[2] = {0, 0};
    Call(Op::ColumnInt64, Arg(stmt), column, Arg(halves));
    return static_cast<sqlite3_int64>((static_cast<std::uint64_t>(halves[1]) << 32) |
                                      static_cast<std::uint32_t>(halves[0]));
}

// The text, copied into this module; it stays until the next text is asked for.
SQLITE_API const unsigned char* sqlite3_column_text(sqlite3_stmt* stmt, int column) {
    return reinterpret_cast<const unsigned char*>(Call(Op::ColumnText, Arg(stmt), column));
}

SQLITE_API int sqlite3_column_bytes(sqlite3_stmt* stmt, int column) {
    return Call(Op::ColumnBytes, Arg(stmt), column);
}

SQLITE_API int sqlite3_column_type(sqlite3_stmt* stmt, int column) {
    return Call(Op::ColumnType, Arg(stmt), column);
}

}  // extern "C"
