// SPDX-License-Identifier: GPL-3.0-or-later
// scoring/game_record: one finished game as the history keeps it, and the text form of its
// list of actions. The list holds every move, stock deal and undo in the order they were made,
// so that the deal number and the list give the same table again move by move.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a game ended. The text forms are what the database and the export hold.
enum class GameResult {
    Won,        // the player won
    Lost,       // the game-over window was shown, then the game was left
    GivenUp,    // the pause window's Give up
    NewGame,    // a new game was dealt over it
    Restarted,  // the same deal was dealt again over it
    Demo,       // the demo played it to the win
};

// "won", "lost", "given up", "new game", "restart", "demo".
std::string_view ResultText(GameResult result);
// The result of a text form; nullopt for any other text.
std::optional<GameResult> ParseResult(std::string_view text);

// One action of a game, as it is replayed.
struct RecordedAction {
    enum class Kind { Move, Deal, Undo };
    Kind kind = Kind::Move;
    int card = -1;    // a move: the ID of the card at the foot of the moved run
    int column = -1;  // a move: the column it went onto (0 to 9)

    bool operator==(const RecordedAction&) const = default;
};

// The list as text: tokens separated by one space, "12>3" (card 12 with the cards on it onto
// column 3), "d" (a stock deal), "u" (an undo).
std::string ActionsText(const std::vector<RecordedAction>& actions);
// Appends one action's token to a list in text form.
void AppendAction(std::string& text, const RecordedAction& action);
// Reads a list in text form; false (with `actions` holding what was read before) at the first
// token that is not one of the three forms or names a card or column out of range.
bool ParseActions(std::string_view text, std::vector<RecordedAction>& actions);

struct GameRecord {
    std::int64_t id = 0;                  // the database's row number; 0 before it is stored
    std::string started;                  // local time "yyyy-MM-dd HH:mm:ss"
    std::string ended;                    // the same form
    int variant = 0;                      // 1, 2 or 4 suits
    std::optional<std::uint32_t> deal;    // none for a game saved before deals had numbers
    std::string grade;                    // the deal's grade, "" when none is known
    bool daily = false;                   // the deal of the day
    GameResult result = GameResult::Won;  //
    int score = 0;                        // points at the end
    std::int64_t timeMs = 0;              // the game clock at the end, in milliseconds
    int moves = 0;                        // the move counter at the end (undos count as moves)
    int undos = 0;                        //
    int hints = 0;                        //
    int redos = 0;                        //
    bool demo = false;                    // the demo played in this game
    std::string actions;                  // the list of actions in text form
    bool complete = true;                 // the list holds every action since the deal
    std::string key;                      // the game's identity ("" for none): kept once

    bool operator==(const GameRecord&) const = default;
};
