// SPDX-License-Identifier: GPL-3.0-or-later
// Finds wins for a range of deal numbers and writes the list of solved deals that the game
// ships: one line per deal, its number, a space, and its shortened solution in the compact
// move form (solver::EncodeMoves). Every solution is replayed to a win before it is written.
// The finder runs in turns of its settings (solver/turns); --single 1 runs it with the
// settings given on the command line alone. Runs the deals on several threads; a long budget lets
// the hard deals in too. With --shorten it reads a list made earlier and shortens its solutions
// anew (solver::ShorterWin), keeping a deal's old solution where no shorter one replays.
//
//   solve_deals --suits 2 --from 1 --count 3000 --seconds 60 --threads 6 --out
//   assets/solved_deals_2.txt solve_deals --suits 4 --from 1 --count 1000 --seconds 10 --report
//   times.csv   (measurements)
//   solve_deals --suits 4 --shorten assets/solved_deals_4.txt --threads 4 --out new.txt
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "solver/deal.h"
#include "solver/finder.h"
#include "solver/shorter_win.h"
#include "solver/solved_deals.h"
#include "solver/turns.h"

namespace {

// Shares the deals out among threads that all run the same loop: each takes the next index from an
// atomic counter and fills the slot of that index in a vector sized beforehand. A slot is filled
// either by shortening a listed solution or by searching for a win, shortening it and replaying
// the result. Only the totals and the progress lines need the mutex. After the threads are joined,
// the main thread writes the list and the report in index order, whichever thread finished first.
struct Outcome {
    std::uint32_t number = 0;
    bool won = false;
    double seconds = 0;
    // Set by the search alone; this and peakBytes stay 0 when a list is shortened.
    std::uint64_t nodes = 0;
    std::size_t peakBytes = 0;
    // Moves before shortening, so that the report can set it beside the final length. It stays 0
    // for a deal the search did not win.
    std::size_t rawLength = 0;
    // Empty when the search found no win. A listed solution that does not replay is still kept
    // here, so won has to be checked before the moves are used.
    std::vector<solver::Move> moves;
};

// Returns the exit code for a wrong command line, so main can return the call itself. File errors
// end with 1 instead.
int Usage() {
    std::fprintf(
        stderr,
        "usage: solve_deals --suits 1|2|4 [--from N] [--count N] [--seconds S] [--threads T]\n"
        "                   [--single 1 [--weight W] ...] [--depth D] [--stage-seconds S]\n"
        "                   [--out FILE] [--report CSV]\n"
        "       solve_deals --suits 1|2|4 --shorten LIST [--depth D] [--stage-seconds S] "
        "[--move-weights W,W...] [--threads T]\n"
        "                   --out FILE\n");
    return 2;
}

// "3,1": the second search's weights of a move made, tried in turn.
std::vector<int> MoveWeights(const std::string& text) {
    std::vector<int> weights;
    std::size_t at = 0;
    while (at < text.size()) {
        // For the last piece find returns npos, which min cuts to the end of the text. With "3,1"
        // the first comma is at 1 and gives 3; then the end, 3, gives 1, and at becomes 4, which
        // ends the loop.
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const int w = std::atoi(text.substr(at, comma - at).c_str());
        // atoi gives 0 for an empty piece or one that is no number, so those are dropped along
        // with zero and negative weights: "3,,x,1" gives 3 and 1.
        if (w > 0) weights.push_back(w);
        at = comma + 1;
    }
    return weights;
}

}  // namespace

int main(int argc, char** argv) {
    // The starting values come from the finder's own defaults, so an option that is not given
    // leaves the finder's setting as it is.
    int suits = 1, threads = 1, weight = solver::FinderOptions{}.distanceWeight;
    solver::HeuristicWeights weights;
    solver::FinderOptions defaults;
    long stageNodes = static_cast<long>(defaults.stageNodes),
         finalFactor = static_cast<long>(defaults.finalFactor);
    int discrepancies = defaults.maxDiscrepancies;
    long capFactor = static_cast<long>(defaults.stageCapFactor);
    long from = 1, count = 100;
    double seconds = 10;
    solver::ShorterWinOptions shorter;
    bool single = false;  // the finder with the options given, not in turns
    std::string out, report, shortenList;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, and the loop consumes two arguments a round. A name standing
        // last without one ends in the usage text.
        if (i + 1 >= argc) return Usage();
        const std::string v = argv[++i];
        if (arg == "--suits")
            suits = std::atoi(v.c_str());
        else if (arg == "--from")
            from = std::atol(v.c_str());
        else if (arg == "--count")
            count = std::atol(v.c_str());
        else if (arg == "--seconds")
            seconds = std::atof(v.c_str());
        else if (arg == "--threads")
            threads = std::max(1, std::atoi(v.c_str()));
        else if (arg == "--weight")
            weight = std::atoi(v.c_str());
        else if (arg == "--w-down")
            weights.faceDown = std::atoi(v.c_str());
        else if (arg == "--w-unsorted")
            weights.unsorted = std::atoi(v.c_str());
        else if (arg == "--w-offsuit")
            weights.offSuit = std::atoi(v.c_str());
        else if (arg == "--w-stock")
            weights.stock = std::atoi(v.c_str());
        else if (arg == "--w-empty")
            weights.emptyColumn = std::atoi(v.c_str());
        else if (arg == "--stage-nodes")
            stageNodes = std::atoi(v.c_str());
        else if (arg == "--final-factor")
            finalFactor = std::atoi(v.c_str());
        else if (arg == "--cap")
            capFactor = std::atoi(v.c_str());
        else if (arg == "--discrepancies")
            discrepancies = std::atoi(v.c_str());
        else if (arg == "--depth")
            shorter.cutDepth = std::atoi(v.c_str());
        else if (arg == "--stage-seconds")
            shorter.secondsPerStage = std::atof(v.c_str());
        else if (arg == "--move-weights")
            shorter.moveWeights = MoveWeights(v);
        else if (arg == "--single")
            single = v == "1";
        else if (arg == "--shorten")
            shortenList = v;
        else if (arg == "--out")
            out = v;
        else if (arg == "--report")
            report = v;
        else
            return Usage();
    }
    if ((suits != 1 && suits != 2 && suits != 4) || from < 0 || count < 1) return Usage();
    std::vector<solver::SolvedDeal> listed;
    if (!shortenList.empty()) {
        // Read as binary, so the text reaches the parser byte for byte as it stands in the file.
        std::ifstream in(shortenList, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        std::size_t skipped = 0;
        listed = solver::ParseSolvedDeals(text, &skipped);
        // The buffer iterators do not set the stream's error flags at the end of the file, so a
        // false stream here means that it could not be opened. A list without a single readable
        // deal counts as unreadable too.
        if (!in || listed.empty()) {
            std::fprintf(stderr, "solve_deals: cannot read %s\n", shortenList.c_str());
            return 1;
        }
        if (skipped)
            std::fprintf(stderr, "solve_deals: %zu lines of %s skipped\n", skipped,
                         shortenList.c_str());
        // The list decides how many deals there are; --from and --count play no part when
        // shortening.
        count = static_cast<long>(listed.size());
    }

    // Sized once, before any thread starts, and not resized after. So the references the threads
    // hold stay valid, and as each writes to another element, the slots need no lock.
    std::vector<Outcome> outcomes(static_cast<std::size_t>(count));
    std::atomic<long> nextIndex{0};
    std::mutex printMutex;
    long done = 0, won = 0;
    auto work = [&] {
        for (;;) {
            // The atomic increment hands each index to one thread only. A thread that finishes
            // early simply takes the next one, so a hard deal holds up no other thread.
            const long i = nextIndex++;
            if (i >= count) return;
            Outcome& o = outcomes[static_cast<std::size_t>(i)];
            // A list that is not empty also serves as the sign for shortening: an empty one has
            // already ended the program above.
            if (!listed.empty()) {
                const solver::SolvedDeal& deal = listed[static_cast<std::size_t>(i)];
                o.number = deal.number;
                const solver::Position start = solver::DealPosition(o.number, suits);
                const auto began = std::chrono::steady_clock::now();
                o.rawLength = deal.solution.size();
                o.moves = solver::ShorterWin(start, deal.solution, shorter);
                o.won = solver::ReplayWins(start, o.moves);
                // The listed solution comes back if the new one does not replay or is longer; at
                // equal length the new one stays. The listed one is then replayed as well, because
                // the list may not fit the number of suits given.
                if (!o.won || o.moves.size() > deal.solution.size()) {
                    o.moves = deal.solution;
                    o.won = solver::ReplayWins(start, o.moves);
                }
                if (!o.won)
                    std::fprintf(stderr, "solve_deals: the listed win of deal %u does not replay\n",
                                 o.number);
                o.seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
                // Taken only after the long work, and held until continue leaves the block. It
                // guards done and won, and keeps the progress count in step with them.
                std::lock_guard lock(printMutex);
                won += o.won;
                if (++done % 500 == 0) std::fprintf(stderr, "%ld/%ld deals\n", done, count);
                continue;
            }
            // The index counts from 0, so --from 1 --count 3000 gives the deals 1 to 3000.
            o.number = static_cast<std::uint32_t>(from + i);
            const solver::Position start = solver::DealPosition(o.number, suits);
            solver::Budget budget;
            // The budget is for each deal, not for the whole run, and covers the search alone. The
            // shortening that follows goes by its own limit per stage.
            budget.seconds = seconds;
            solver::FinderOptions options;
            options.distanceWeight = weight;
            options.weights = weights;
            options.stageNodes = static_cast<std::size_t>(stageNodes);
            options.finalFactor = static_cast<std::size_t>(finalFactor);
            options.maxDiscrepancies = discrepancies;
            options.stageCapFactor = static_cast<std::size_t>(capFactor);
            // The options gathered above reach the finder only with --single 1. The search in
            // turns gets just the position and the budget.
            const solver::SearchResult r = single ? solver::FindWin(start, budget, options)
                                                  : solver::FindWinInTurns(start, budget);
            // The time of the search without the shortening, whereas for a listed deal the seconds
            // measure the shortening and its replay.
            o.seconds = r.seconds;
            o.nodes = r.nodes;
            o.peakBytes = r.peakBytes;
            if (r.verdict == solver::Verdict::Won) {
                o.rawLength = r.moves.size();
                o.moves = solver::ShorterWin(start, r.moves, shorter);
                // A win counts only if its shortened moves replay, so a search that succeeded can
                // still leave the deal out of the list.
                o.won = solver::ReplayWins(start, o.moves);
            }
            std::lock_guard lock(printMutex);
            ++done;
            won += o.won;
            if (done % 50 == 0 || done == count)
                std::fprintf(stderr, "%ld/%ld deals, %ld won\n", done, count, won);
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);
    // The threads work on local variables of main by reference, and the results are read without a
    // lock below, so all of them have to be finished first.
    for (std::thread& t : pool) t.join();

    if (!out.empty()) {
        std::ofstream file(out);
        for (const Outcome& o : outcomes)
            if (o.won) file << o.number << ' ' << solver::EncodeMoves(o.moves) << '\n';
        // One check after the loop covers both a file that could not be opened and a failed write
        // noticed so far, since either leaves the stream false.
        if (!file) {
            std::fprintf(stderr, "solve_deals: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    if (!report.empty()) {
        std::ofstream file(report);
        file << "number,won,seconds,nodes,peak_bytes,raw_length,length\n";
        // Unlike the list, the report has a row for each deal, won or not. A deal without a win
        // from the search shows 0 for won and for both lengths, but keeps its time and nodes.
        for (const Outcome& o : outcomes)
            file << o.number << ',' << o.won << ',' << o.seconds << ',' << o.nodes << ','
                 << o.peakBytes << ',' << o.rawLength << ',' << o.moves.size() << '\n';
    }
    std::printf("%ld of %ld deals won\n", won, count);
    return 0;
}
