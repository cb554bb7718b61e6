// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/game_record_csv.h"

#include <cstdio>

namespace {

// AppendCsvRow writes its fields in this same order without consulting the table, so a new column
// must be added in both places.
const char* const kColumns[] = {"id",       "started",         "ended",  "variant", "deal",
                                "grade",    "deal of the day", "result", "score",   "time",
                                "time (s)", "moves",           "undos",  "hints",   "redos",
                                "demo",     "complete",        "actions"};

}  // namespace

// The apostrophe goes inside the quotes: =1 becomes "'=1". Numbers pass false for `isText`, so a
// score of -5 stays "-5" and not "'-5".
std::string CsvField(const std::string& text, bool isText) {
    std::string out = "\"";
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
    // The mark counts only at the very start of the output, so the header goes out once, before
    // the first row.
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
    // Milliseconds are cut off, not rounded: 3725042 ms gives 3725 s, a clock of 01:02:05 and
    // seconds of 3725.042. Hours are not wrapped into days.
    const long long s = g.timeMs / 1000;
    char clock[40], seconds[40];
    std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    std::snprintf(seconds, sizeof seconds, "%lld.%03lld", static_cast<long long>(g.timeMs / 1000),
                  static_cast<long long>(g.timeMs % 1000));
    // A game without a deal number gets an empty quoted field, which keeps it apart from deal 0.
    out += number(g.id) + ',' + CsvField(g.started) + ',' + CsvField(g.ended) + ',' +
           number(g.variant) + ',' + (g.deal ? number(*g.deal) : CsvField("")) + ',' +
           CsvField(g.grade) + ',' + CsvField(g.daily ? "yes" : "no") + ',' +
           CsvField(std::string(ResultText(g.result))) + ',' + number(g.score) + ',' +
           CsvField(clock) + ',' + CsvField(seconds, false) + ',' + number(g.moves) + ',' +
           number(g.undos) + ',' + number(g.hints) + ',' + number(g.redos) + ',' +
           CsvField(g.demo ? "yes" : "no") + ',' + CsvField(g.complete ? "yes" : "no") + ',' +
           CsvField(g.actions) + "\r\n";
}
