// SPDX-License-Identifier: GPL-3.0-or-later
// save/game_saver: saves the game after every action that changes it, and tells the player
// when a save fails. It listens to the game's change list (the table, the counters, the game's
// end) and, at its step of the frame after a change, has the game's bytes built and handed to
// the background writer, and writes again every other file whose last write failed. It also
// drains the writer's results: a failure is logged and shown as a short notice, which names
// the file, on its own label until a write of that file succeeds again; while saving is off,
// the notice says so. Play is never blocked.
#pragma once

#include <map>
#include <string>

#include "platform/component.h"

class Game;

class GameSaver : public platform::Component {
  public:
    static constexpr const char* NoticeStart = "Your game could not be saved: ";
    // The notice for a failed write of `path`: "Your settings could not be saved: " + reason.
    static std::string Notice(const std::string& path, const std::string& reason);

    void Update() override;

  private:
    // Listens to the changes of the current game (once for each game made).
    void ListenTo(Game& game);
    static void NoteChange();
    void ShowResults();

    const Game* listened_ = nullptr;
    std::map<std::string, std::string> failing_;  // path -> the short reason of its last failure
};
