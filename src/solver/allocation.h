// SPDX-License-Identifier: GPL-3.0-or-later
// solver/allocation: the solver's large tables take their memory here. Where the system offers
// it, a table is mapped from the system on its own and unmapped when freed, so that the memory
// of a search goes back to the system the moment the search ends (memory from the ordinary
// heap often stays with the process). Everything held is counted, and the tests can make an
// allocation fail as on a system with no memory left and see the search survive it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace solver {

// How many more table allocations succeed before the next ones fail; negative: none fails.
inline std::atomic<long> allocationsBeforeFailure{-1};
// The bytes all searches' tables hold now (every thread together).
inline std::atomic<std::size_t> tableBytesHeld{0};

// Tests: the next `count` table allocations succeed and every one after fails (null), as when
// the system has no memory left; a negative count ends the fault.
inline void FailAllocationsAfter(long count) {
    allocationsBeforeFailure = count;
}

// The bytes the solver's tables hold now, in every search of the process.
inline std::size_t TableBytesHeld() {
    return tableBytesHeld.load();
}

// Zeroed memory of `bytes` bytes, or null when there is none. Free it with FreeTable and the
// same size.
inline void* AllocateTable(std::size_t bytes) {
    long left = allocationsBeforeFailure.load();
    while (left >= 0) {
        if (left == 0) return nullptr;
        if (allocationsBeforeFailure.compare_exchange_weak(left, left - 1)) break;
    }
    if (bytes == 0) bytes = 1;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Fresh pages are zero and cost nothing until they are touched.
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
#else
    void* p = std::calloc(1, bytes);
    if (!p) return nullptr;
#endif
    tableBytesHeld += bytes;
    return p;
}

inline void FreeTable(void* p, std::size_t bytes) {
    if (!p) return;
    if (bytes == 0) bytes = 1;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    munmap(p, bytes);
#else
    std::free(p);
#endif
    tableBytesHeld -= bytes;
}

// A table of `capacity` plain values taken from AllocateTable and freed with it, zeroed at the
// start; it never grows, so that it never holds two copies of itself.
template <typename T>
class Table {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "a table holds plain values");

  public:
    Table() = default;
    // Throws std::bad_alloc when the system has no memory for it.
    explicit Table(std::size_t capacity)
        : data_(static_cast<T*>(AllocateTable(capacity * sizeof(T)))), capacity_(capacity) {
        if (!data_) throw std::bad_alloc();
    }
    // Null instead of throwing when there is no memory.
    static Table TryMake(std::size_t capacity) {
        Table t;
        t.data_ = static_cast<T*>(AllocateTable(capacity * sizeof(T)));
        t.capacity_ = t.data_ ? capacity : 0;
        return t;
    }
    ~Table() { FreeTable(data_, capacity_ * sizeof(T)); }
    Table(Table&& o) noexcept
        : data_(std::exchange(o.data_, nullptr)), capacity_(std::exchange(o.capacity_, 0)) {}
    Table& operator=(Table&& o) noexcept {
        if (this != &o) {
            FreeTable(data_, capacity_ * sizeof(T));
            data_ = std::exchange(o.data_, nullptr);
            capacity_ = std::exchange(o.capacity_, 0);
        }
        return *this;
    }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    explicit operator bool() const { return data_ != nullptr; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    std::size_t Capacity() const { return capacity_; }
    std::size_t Bytes() const { return capacity_ * sizeof(T); }

  private:
    T* data_ = nullptr;
    std::size_t capacity_ = 0;
};

// A list on a Table: it holds up to its capacity and never grows past it, so that a search's
// largest lists are taken once and given back whole.
template <typename T>
class FixedList {
  public:
    FixedList() = default;
    // Throws std::bad_alloc when the system has no memory for it.
    explicit FixedList(std::size_t capacity) : table_(capacity) {}

    // The caller keeps to the capacity (Full tells).
    void push_back(const T& value) { table_[size_++] = value; }
    bool Full() const { return size_ == table_.Capacity(); }
    void clear() { size_ = 0; }
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return table_[i]; }
    const T& operator[](std::size_t i) const { return table_[i]; }

  private:
    Table<T> table_;
    std::size_t size_ = 0;
};

}  // namespace solver
