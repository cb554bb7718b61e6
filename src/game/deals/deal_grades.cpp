// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/deals/deal_grades.h"

#include <set>
#include <unordered_map>

#include "game/game.h"
#include "log/debug.h"
#include "platform/random.h"

// Grades the shipped deals and draws a deal of the grade the player chose. Of looks a number up in
// a map that TableOf fills once per variant, while With scans the shipped list and keeps its
// order. Take combines With and Chosen, and notes each drawn number in the dealt set of its
// variant. The choice and those sets belong to the game object; the maps are function statics and
// outlive it.
Grade& DealGrades::Chosen() {
    return Game::Current().dealGrades.Chosen;
}

namespace {

// The grades of the shipped deals, read once from the compiled-in lists: a cache of data that
// never changes, so it is not part of the game.
struct Table {
    bool built = false;
    std::unordered_map<std::uint32_t, Grade> grades;
};

// The graded deals of the variant taken in this run.
std::set<std::uint32_t>& DealtOf(int suits) {
    return Game::Current().dealGrades.dealt[suits == 1 ? 0 : suits == 2 ? 1 : 2];
}

Table& TableOf(int suits) {
    static Table one, two, four;
    Table& t = suits == 1 ? one : suits == 2 ? two : four;
    if (!t.built) {
        // Marked before the loop, so the list is read once per variant and a bad letter is logged
        // once.
        t.built = true;
        for (const GradedDeal& line : ShippedGrades(suits)) {
            const std::optional<Grade> grade = DealGrades::FromLetter(line.grade);
            if (!grade) {
                Debug::LogWarning("Deal grades: deal " + std::to_string(line.number) +
                                  " has no grade letter E, M or H; left without a grade");
                continue;
            }
            // When a number is listed twice, emplace keeps the first grade.
            t.grades.emplace(line.number, *grade);
        }
    }
    return t;
}

}  // namespace

std::optional<Grade> DealGrades::FromLetter(char letter) {
    switch (letter) {
        case 'E':
            return Grade::Easy;
        case 'M':
            return Grade::Medium;
        case 'H':
            return Grade::Hard;
        default:
            return std::nullopt;
    }
}

const char* DealGrades::Name(Grade grade) {
    switch (grade) {
        case Grade::Easy:
            return "Easy";
        case Grade::Medium:
            return "Medium";
        case Grade::Hard:
            return "Hard";
        case Grade::Any:
            break;
    }
    return "Any";
}

// None covers both a number that is not in the list and one whose letter was unknown.
std::optional<Grade> DealGrades::Of(int suits, std::uint32_t number) {
    const Table& t = TableOf(suits);
    const auto found = t.grades.find(number);
    if (found == t.grades.end()) return std::nullopt;
    return found->second;
}

std::vector<std::uint32_t> DealGrades::With(int suits, Grade grade) {
    std::vector<std::uint32_t> numbers;
    for (const GradedDeal& line : ShippedGrades(suits)) {
        const std::optional<Grade> g = FromLetter(line.grade);
        // Any accepts each graded line, but a line without a valid letter is still left out.
        if (g && (grade == Grade::Any || *g == grade)) numbers.push_back(line.number);
    }
    return numbers;
}

// None means that no grade was chosen or no deal has it; DealNumber::Prepare then goes on to its
// next source.
std::optional<std::uint32_t> DealGrades::Take(int suits) {
    if (Chosen() == Grade::Any) return std::nullopt;
    const std::vector<std::uint32_t> numbers = With(suits, Chosen());
    if (numbers.empty()) {
        Debug::LogWarning(std::string("Deal grades: no ") + Name(Chosen()) + " deal of " +
                          std::to_string(suits) + " suits is known; the game chooses the deal");
        return std::nullopt;
    }
    // A few random tries for one not dealt yet in this run; a repeat only when they all were.
    std::uint32_t number = 0;
    for (int attempt = 0; attempt < 16; ++attempt) {
        number = numbers[static_cast<std::size_t>(
            platform::Random::Range(0, static_cast<int>(numbers.size()) - 1))];
        if (!DealtOf(suits).count(number)) break;
    }
    // The number is noted when it is drawn, whether or not the game is finished; drawing it again
    // leaves the set unchanged.
    DealtOf(suits).insert(number);
    return number;
}
