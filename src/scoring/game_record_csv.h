// SPDX-License-Identifier: GPL-3.0-or-later
// scoring/game_record_csv: the history as CSV for spreadsheets: UTF-8 with its byte-order mark
// (so that spreadsheets read it as UTF-8), a header row, every field quoted, rows ended by
// CR LF, one row a game with its list of actions in the last column, for people: cards by
// name ("7♠>4": the seven of spades, with the cards on it, onto column 4), columns 1 to 10.
#pragma once

#include <string>

#include "scoring/game_record.h"

// The byte-order mark and the header row.
std::string CsvHeader();
// Appends one game's row.
void AppendCsvRow(std::string& out, const GameRecord& game);
// The name of a card of a game of `variant` suits by its number: "7♠", "10♥", "K♣".
std::string CardName(int variant, int card);
// A list of actions as the export writes it: cards by name, columns from 1.
std::string ReadableActions(int variant, const std::string& actions);
// One field quoted: inner quotes doubled; text that a spreadsheet would take for a formula
// (starting with = + - @ or a tab) gets a leading apostrophe, so it stays text.
std::string CsvField(const std::string& text, bool isText = true);
