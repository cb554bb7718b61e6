// SPDX-License-Identifier: GPL-3.0-or-later
// Grades the shipped solved deals of one variant by how hard a person finds them and writes
// the grade file the game reads beside the list: a few comment lines, then one line per deal,
// its number, a space, and E (easy), M (medium) or H (hard). The measure is the ease of
// solver/grade (how far a greedy beginner's policy gets, over several games); the deals are
// cut into thirds by it, the shorter solution counting as easier on a tie. A deal whose
// solution does not replay to a win is left without a grade.
//
//   grade_deals --suits 2 --in assets/solved_deals_2.txt --out assets/deal_grades_2.txt
//
// scripts/grade-deals runs it for the three variants. It also prints, per grade, the ease and
// the result of further games of the policy with other tie-breaks, which the grading did not
// see: that the grades differ there too is the check that the measure is not noise.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "solver/deal.h"
#include "solver/grade.h"

namespace {

constexpr int Playouts = 48;
constexpr int CheckPlayouts = 48;
constexpr std::uint64_t CheckSeedOffset = 1'000'000;

struct Deal {
    std::uint32_t number = 0;
    std::vector<solver::Move> solution;
    bool valid = false;
    solver::Ease ease;
    solver::Ease check;  // further games, other seeds
    char grade = 0;
};

int Usage() {
    std::fprintf(stderr, "usage: grade_deals --suits 1|2|4 --in LIST --out GRADES [--threads T]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int suits = 0, threads = 4;
    std::string in, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i], v = argv[i + 1];
        if (arg == "--suits")
            suits = std::atoi(v.c_str());
        else if (arg == "--in")
            in = v;
        else if (arg == "--out")
            out = v;
        else if (arg == "--threads")
            threads = std::max(1, std::atoi(v.c_str()));
        else
            return Usage();
    }
    if (argc % 2 == 0 || (suits != 1 && suits != 2 && suits != 4) || in.empty() || out.empty())
        return Usage();

    std::ifstream list(in);
    if (!list) {
        std::fprintf(stderr, "grade_deals: cannot read %s\n", in.c_str());
        return 1;
    }
    std::vector<Deal> deals;
    std::string line;
    for (int lineNumber = 1; std::getline(list, line); ++lineNumber) {
        std::istringstream words(line);
        Deal d;
        std::string code;
        if (!(words >> d.number >> code) || !solver::DecodeMoves(code, d.solution)) {
            std::fprintf(stderr, "grade_deals: %s line %d not read, skipped\n", in.c_str(),
                         lineNumber);
            continue;
        }
        deals.push_back(std::move(d));
    }

    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < deals.size();) {
            Deal& d = deals[i];
            const solver::Position start = solver::DealPosition(d.number, suits);
            d.valid = solver::ReplayWins(start, d.solution);
            if (!d.valid) continue;
            d.ease = solver::MeasureEase(start, Playouts, std::uint64_t{d.number} * 1000);
            d.check = solver::MeasureEase(start, CheckPlayouts,
                                          std::uint64_t{d.number} * 1000 + CheckSeedOffset);
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();

    std::vector<Deal*> order;
    for (Deal& d : deals)
        if (d.valid)
            order.push_back(&d);
        else
            std::fprintf(stderr, "grade_deals: deal %u does not replay to a win, no grade\n",
                         d.number);
    std::stable_sort(order.begin(), order.end(), [](const Deal* a, const Deal* b) {
        if (a->ease.score != b->ease.score) return a->ease.score > b->ease.score;
        if (a->solution.size() != b->solution.size())
            return a->solution.size() < b->solution.size();
        return a->number < b->number;
    });
    const std::size_t n = order.size();
    for (std::size_t i = 0; i < n; ++i)
        order[i]->grade = i < n / 3 ? 'E' : i < 2 * n / 3 ? 'M' : 'H';

    std::ofstream file(out);
    file << "# Grades of the solved deals of " << suits << " suit" << (suits == 1 ? "" : "s")
         << ": deal number, then E (easy), M (medium) or H (hard).\n"
         << "# Made by scripts/grade-deals from " << in << "; the measure: docs/deal-grades.md.\n";
    for (const Deal& d : deals)
        if (d.valid) file << d.number << ' ' << d.grade << '\n';
    if (!file) {
        std::fprintf(stderr, "grade_deals: cannot write %s\n", out.c_str());
        return 1;
    }

    // The check: per grade, the ease, and the further games the grading did not see.
    std::printf("%d suit(s): %zu deals graded\n", suits, n);
    std::printf(
        "grade  deals  ease  suits-removed  win-rate | unseen games: suits-removed  "
        "turned-up  win-rate  solution-moves\n");
    for (char g : {'E', 'M', 'H'}) {
        double ease = 0, removed = 0, wins = 0, checkRemoved = 0, checkWins = 0, checkUp = 0,
               length = 0;
        int count = 0;
        for (const Deal* d : order) {
            if (d->grade != g) continue;
            ++count;
            ease += d->ease.score;
            removed += d->ease.meanRemoved;
            wins += d->ease.winRate;
            checkRemoved += d->check.meanRemoved;
            checkWins += d->check.winRate;
            checkUp += d->check.meanUncovered;
            length += static_cast<double>(d->solution.size());
        }
        const double c = std::max(1, count);
        std::printf("%c      %5d  %4.2f  %13.2f  %7.1f%% | %27.2f  %8.1f%%  %7.1f%%  %14.1f\n", g,
                    count, ease / c, removed / c, 100 * wins / c, checkRemoved / c,
                    100 * checkUp / c, 100 * checkWins / c, length / c);
    }
    return 0;
}
