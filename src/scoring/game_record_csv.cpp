// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/game_record_csv.h"

#include <cstdio>

namespace {

// Turns finished games into CSV text, a header line and then one row for each game. AppendCsvRow
// formats the values and has CsvField quote them, after ReadableActions has rewritten the stored
// action list with card names. These titles must stay in the order in which AppendCsvRow joins its
// fields, because only position ties a title to its value.
const char* const kColumns[] = {"id",
                                "started",
                                "ended",
                                "variant",
                                "deal",
                                "grade",
                                "deal of the day",
                                "result",
                                "score",
                                "time",
                                "time (s)",
                                "moves",
                                "undos",
                                "hints",
                                "redos",
                                "demo",
                                "complete",
                                "actions (card moved > column 1-10, d: stock deal, u: undo)"};

// The suit of the card with this number: the cards are made thirteen at a time, one suit
// after another, in the order of the variant (General::InitColors).
const char* SuitOf(int variant, int card) {
    static const char* const spades = "♠";
    static const char* const hearts = "♥";
    static const char* const clubs = "♣";
    static const char* const diamonds = "♦";
    // The run of thirteen the card belongs to, 0 to 7 for cards 0 to 103.
    const int run = card / 13;
    if (variant == 1) return spades;
    // Runs 0, 1, 4 and 5 are hearts, the others spades: card 30 is in run 2, so a spade.
    if (variant == 2) return run % 4 < 2 ? hearts : spades;
    static const char* const fourSuits[4] = {hearts, spades, clubs, diamonds};
    // Each suit fills two neighbouring runs: card 60 is in run 4, and 4 / 2 = 2 picks clubs.
    return fourSuits[(run / 2) % 4];
}

}  // namespace

std::string CardName(int variant, int card) {
    static const char* const ranks[13] = {"A", "2", "3",  "4", "5", "6", "7",
                                          "8", "9", "10", "J", "Q", "K"};
    if (card < 0 || card > 103) return "?";
    // Card 58 with four suits: 58 % 13 = 6 gives "7" and run 4 gives clubs, so "7♣".
    return std::string(ranks[card % 13]) + SuitOf(variant, card);
}

std::string ReadableActions(int variant, const std::string& actions) {
    std::vector<RecordedAction> list;
    // A list that does not read is given as it is stored.
    if (!ParseActions(actions, list)) return actions;
    std::string out;
    // Stored columns count from 0 and written ones from 1: with four suits, "12>3" becomes "K♥>4".
    for (const RecordedAction& a : list) {
        if (!out.empty()) out += ' ';
        if (a.kind == RecordedAction::Kind::Deal)
            out += 'd';
        else if (a.kind == RecordedAction::Kind::Undo)
            out += 'u';
        else
            out += CardName(variant, a.card) + '>' + std::to_string(a.column + 1);
    }
    return out;
}

std::string CsvField(const std::string& text, bool isText) {
    std::string out = "\"";
    // Numbers come with isText false, so a score of -5 keeps its minus sign without an apostrophe
    // and stays a number.
    if (isText && !text.empty() &&
        (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@' || text[0] == '\t' ||
         text[0] == '\r'))
        out += '\'';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string CsvHeader() {
    std::string out = "\xEF\xBB\xBF";
    for (size_t i = 0; i < std::size(kColumns); ++i) {
        if (i) out += ',';
        out += CsvField(kColumns[i]);
    }
    out += "\r\n";
    return out;
}

void AppendCsvRow(std::string& out, const GameRecord& g) {
    auto number = [](long long v) { return CsvField(std::to_string(v), false); };
    // Whole seconds, with the fraction dropped for the clock: 3,725,400 ms gives "01:02:05", while
    // the seconds column keeps "3725.400". Hours are not split into days and may take more than
    // two digits.
    const long long s = g.timeMs / 1000;
    char clock[40], seconds[40];
    std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    std::snprintf(seconds, sizeof seconds, "%lld.%03lld", static_cast<long long>(g.timeMs / 1000),
                  static_cast<long long>(g.timeMs % 1000));
    // A game without a deal number still writes an empty quoted field, so the later columns stay
    // under their titles.
    out += number(g.id) + ',' + CsvField(g.started) + ',' + CsvField(g.ended) + ',' +
           number(g.variant) + ',' + (g.deal ? number(*g.deal) : CsvField("")) + ',' +
           CsvField(g.grade) + ',' + CsvField(g.daily ? "yes" : "no") + ',' +
           CsvField(std::string(ResultText(g.result))) + ',' + number(g.score) + ',' +
           CsvField(clock) + ',' + CsvField(seconds, false) + ',' + number(g.moves) + ',' +
           number(g.undos) + ',' + number(g.hints) + ',' + number(g.redos) + ',' +
           CsvField(g.demo ? "yes" : "no") + ',' + CsvField(g.complete ? "yes" : "no") + ',' +
           CsvField(ReadableActions(g.variant, g.actions)) + "\r\n";
}
