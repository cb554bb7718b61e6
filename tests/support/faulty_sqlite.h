// SPDX-License-Identifier: GPL-3.0-or-later
// A failing disk under the game history's database: while on, every read (or every write) of
// a database file through the library fails as the system would fail it, a read with an
// input/output error, a write as on a full disk. It wraps the library's own file layer,
// registered as the default once (files opened before that are not under it); off, it passes
// everything through.
#pragma once

namespace faulty_sqlite {

// Registers the wrapper (once per process) and sets what fails; both false turns it off.
void Set(bool failReads, bool failWrites);

// Turns the faults off when it goes out of scope.
struct Scope {
    Scope(bool failReads, bool failWrites) { Set(failReads, failWrites); }
    ~Scope() { Set(false, false); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

}  // namespace faulty_sqlite
