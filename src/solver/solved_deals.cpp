// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/solved_deals.h"

#include <string>

namespace solver {

// Cuts the text at newlines and reads each line as digits, one space and a move string that
// DecodeMoves turns into the solution. A line is kept whole or counted as bad, and kept deals stay
// in text order, duplicates included.
std::vector<SolvedDeal> ParseSolvedDeals(std::string_view text, std::size_t* skipped) {
    std::vector<SolvedDeal> deals;
    std::size_t bad = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::size_t space = line.find(' ');
        const std::string_view digits = line.substr(0, space);
        SolvedDeal deal;
        std::uint64_t number = 0;
        // Ten digits are enough for 4294967295, the largest 32-bit number, and cannot overflow the
        // 64-bit sum; 4294967296 also has ten digits and falls to the range test below.
        bool ok = !digits.empty() && digits.size() <= 10 && space != std::string_view::npos;
        for (const char ch : digits) {
            if (ch < '0' || ch > '9') ok = false;
            number = number * 10 + static_cast<std::uint64_t>(ch - '0');
        }
        ok = ok && number <= UINT32_MAX &&
             DecodeMoves(std::string(line.substr(space + 1)), deal.solution) &&
             !deal.solution.empty();
        if (!ok) {
            ++bad;
            continue;
        }
        deal.number = static_cast<std::uint32_t>(number);
        deals.push_back(std::move(deal));
    }
    if (skipped) *skipped = bad;
    return deals;
}

}  // namespace solver
