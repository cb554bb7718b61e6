// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/worker.h"

#include <chrono>
#include <new>

#include "solver/finder.h"
#include "solver/prover.h"
#include "solver/shorten.h"
#include "solver/turns.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace solver {

// Solves a position with up to three timed searches and runs that work on one background thread.
// The owner's calls and the thread meet under one mutex: Submit stores a single request and raises
// the cancel flag, while Run takes the request, lowers the flag, searches without the lock and
// queues the answer if its generation is still the newest. Poll compares the generation again,
// because a Submit or Cancel can come after the answer was queued.
bool LowerThisThreadsPriority() {
#if defined(__linux__)
    // The idle class: the thread runs only on a core nothing else wants. Where that is refused,
    // the lowest ordinary priority of this thread alone.
    sched_param param{};
    param.sched_priority = 0;
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &param) == 0) return true;
    return setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19) == 0;
#else
    return false;
#endif
}

bool ThisThreadRunsAtIdlePriority() {
#if defined(__linux__)
    int policy = 0;
    sched_param param{};
    if (pthread_getschedparam(pthread_self(), &policy, &param) == 0 && policy == SCHED_IDLE)
        return true;
    // A failed getpriority gives -1, which is below 19 and so reads as false.
    return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))) >= 19;
#else
    return false;
#endif
}

namespace {

// The heap keeps what a search freed for the next allocation; the process would then hold a
// search's peak long after it. Give the free pages back to the system.
void HandBackFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

Answer SolvePosition(const Position& position, const WorkerSettings& settings,
                     const std::atomic<bool>* cancel) {
    Answer answer;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    auto cancelled = [&] { return cancel && cancel->load(); };
    auto accept = [&](const SearchResult& r) {
        answer.nodes += r.nodes;
        if (r.verdict == Verdict::Won) {
            std::vector<Move> moves = Shorten(position, r.moves);
            if (!ReplayWins(position, moves)) return false;  // never hand on an unchecked win
            answer.verdict = Verdict::Won;
            answer.solution = std::move(moves);
            return true;
        }
        if (r.verdict == Verdict::Lost) {
            answer.verdict = Verdict::Lost;
            return true;
        }
        return false;
    };

    Budget budget;
    budget.memoryBytes = settings.memoryBytes;
    budget.cancel = cancel;
    Budget proof = budget;
    proof.memoryBytes = std::min(settings.proverMemoryBytes, settings.memoryBytes);
    proof.seconds = std::min(settings.firstProofSeconds, settings.seconds);
    bool done = accept(Prove(position, proof));
    if (!done && !cancelled()) {
        budget.seconds = (settings.seconds - elapsed()) * settings.finderShare;
        if (budget.seconds > 0) done = accept(FindWinInTurns(position, budget));
    }
    if (!done && !cancelled()) {
        proof.seconds = settings.seconds - elapsed();
        if (proof.seconds > 0) accept(Prove(position, proof));
    }
    HandBackFreeMemory();  // every search's tables are gone by now
    answer.seconds = elapsed();
    return answer;
}

// The thread may enter Run at once, so thread_ has to stay the last member declared: the mutex,
// flags and queue are then constructed before it starts.
SolverWorker::SolverWorker(WorkerSettings settings)
    : settings_(settings), thread_([this] { Run(); }) {}

SolverWorker::~SolverWorker() {
    {
        // Run tests quit_ before it lowers cancel_, under this same lock, so a running search
        // keeps seeing the raised flag and the join is not left waiting for a new one.
        std::lock_guard lock(mutex_);
        quit_ = true;
        cancel_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SolverWorker::Submit(Position position, std::uint64_t generation) {
    Submit(std::move(position), generation, settings_.seconds);
}

void SolverWorker::Submit(Position position, std::uint64_t generation, double seconds) {
    {
        std::lock_guard lock(mutex_);
        // A request the thread has not taken yet is overwritten, so positions never pile up.
        request_ = Request{std::move(position), generation, seconds};
        newest_ = generation;
        cancel_ = true;  // the running search, if any, stops; Run clears it for the next
    }
    wake_.notify_all();
}

void SolverWorker::Cancel() {
    std::lock_guard lock(mutex_);
    request_.reset();
    cancel_ = true;
    // After Submit with generation 5 this makes newest_ 6, and an answer 5, queued or late, no
    // longer matches.
    ++newest_;  // whatever is on its way is now old
}

std::optional<Answer> SolverWorker::Poll() {
    std::lock_guard lock(mutex_);
    while (!answers_.empty()) {
        Answer a = std::move(answers_.front());
        answers_.pop_front();
        if (a.generation == newest_) return a;
    }
    return std::nullopt;
}

bool SolverWorker::Busy() const {
    std::lock_guard lock(mutex_);
    return searching_ || request_.has_value();
}

void SolverWorker::Run() {
    if (settings_.idlePriority) LowerThisThreadsPriority();
    for (;;) {
        Position position;
        std::uint64_t generation = 0;
        WorkerSettings settings = settings_;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || request_.has_value(); });
            if (quit_) return;
            position = std::move(request_->position);
            generation = request_->generation;
            settings.seconds = request_->seconds;
            request_.reset();
            cancel_ = false;
            searching_ = true;
        }
        Answer answer;
        try {
            answer = SolvePosition(position, settings, &cancel_);
        } catch (const std::bad_alloc&) {
            // The system had no memory for the search: no answer is known, as when the budget
            // runs out, and the thread lives on for the next position.
            answer = Answer{};
            answer.verdict = Verdict::Unknown;
            HandBackFreeMemory();
        }
        answer.generation = generation;
        std::lock_guard lock(mutex_);
        searching_ = false;
        if (!cancel_ && generation == newest_) answers_.push_back(std::move(answer));
    }
}

}  // namespace solver
