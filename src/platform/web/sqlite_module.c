// SPDX-License-Identifier: GPL-3.0-or-later
// platform/web/sqlite_module: the few entry points of the page's SQLite module (spider-sqlite,
// built from the amalgamation) that the plain library does not give in a form JavaScript can
// call: every argument and answer here is a 32-bit value, so 64-bit integers go through
// memory, and the variadic configuration call takes one flag. The page's side of the bridge
// (web/sqlite_client.js) calls these and the library's own functions.
#include <stdint.h>

#include "sqlite3.h"

static int committed = 0;

static int NoteCommit(void* unused) {
    (void)unused;
    committed = 1;
    return 0;  // the commit goes ahead
}

// sqlite3_open_v2 that also notes every commit on the connection, so that the page can copy
// the written database to its storage. The rollback journal is emptied at each commit rather
// than deleted: every file made or removed through the page's file system costs more than a
// write, and the journal is as safe either way.
int spider_sqlite_open(const char* path, sqlite3** db, int flags) {
    const int rc = sqlite3_open_v2(path, db, flags, 0);
    if (*db) sqlite3_commit_hook(*db, NoteCommit, 0);
    if (rc == SQLITE_OK) sqlite3_exec(*db, "PRAGMA journal_mode = TRUNCATE", 0, 0, 0);
    return rc;
}

// 1 when a transaction was committed since the last call.
int spider_sqlite_take_committed(void) {
    const int was = committed;
    committed = 0;
    return was;
}

int spider_sqlite_bind_int64(sqlite3_stmt* stmt, int index, uint32_t low, int32_t high) {
    return sqlite3_bind_int64(stmt, index, (sqlite3_int64)(((uint64_t)(uint32_t)high << 32) | low));
}

// The column's value in the eight bytes at `out`.
void spider_sqlite_column_int64(sqlite3_stmt* stmt, int column, sqlite3_int64* out) {
    *out = sqlite3_column_int64(stmt, column);
}

void spider_sqlite_last_insert_rowid(sqlite3* db, sqlite3_int64* out) {
    *out = sqlite3_last_insert_rowid(db);
}

int spider_sqlite_db_config_flag(sqlite3* db, int option, int value) {
    return sqlite3_db_config(db, option, value, (int*)0);
}
