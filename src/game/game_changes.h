// SPDX-License-Identifier: GPL-3.0-or-later
// game/game_changes: the game object's list of change events and who listens to them. A part
// that must learn of a change (the demo, the coach, the saver, the solver link) listens once,
// when it is made; the part that made the change tells it, and the listeners are called in the
// order they listened. A change of the table or the counters may be told while its action is
// still under way: their listeners only take note (the saver saves, the solver link reads the
// table at its own step of the frame). The other changes are told when they are done, and
// their listeners may act at once. A fresh game has no listeners. Includes no game class.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

enum class GameChange : std::size_t {
    Dealt,            // the cards of a new game or a restart are being dealt
    Won,              // the win window is open
    WindowMade,       // a window was made (before it is shown): parts write their values into it
    TableChanged,     // a move, a stock deal, an undo, a saved game loaded or the table cleared
    CountersChanged,  // the points or the moves changed (the clock's ticks are not told)
    GameEnded,        // the game was won, lost (its game-over window) or given up
    WatchEnded,       // a game of the history watched again was stopped, the saved game is back
    WatchedGameWon,   // a game of the history watched again reached its win: counted nowhere
    CardBackChanged,  // the settings window closed with another card back chosen
};

class GameChanges {
  public:
    static constexpr std::size_t Kinds = 9;  // the kinds of GameChange
    using Call = void (*)();

    // Adds a listener; one that listens already is not added twice.
    void Listen(GameChange change, Call call);
    // Calls the listeners of the change; a listener may add listeners, who hear the next one.
    void Tell(GameChange change) const;

    // The one part that may take a press of Hint first (the coach, when hints know the way):
    // true when it did. None: Hint shows the useful moves.
    using Answer = bool (*)();
    Answer hintFirst = nullptr;

    // The next move of the win the solver knows for the table now, when it is a move between
    // two columns: true, with the columns in `from` and `to`. The hints never leave it out.
    // None (no solver link made): the hints know no such move.
    using KnownMove = bool (*)(std::size_t& from, std::size_t& to);
    KnownMove knownMove = nullptr;

  private:
    std::array<std::vector<Call>, Kinds> listeners_;
};
