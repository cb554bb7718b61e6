// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/game_saver.h"

#include "game/controller/general.h"
#include "game/game.h"
#include "game/watch/game_watch.h"
#include "log/debug.h"
#include "platform/controls.h"
#include "platform/file_writer.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "save/data_file.h"

void GameSaver::NoteChange() {
    Game::Current().saver.changed = true;
}

void GameSaver::ListenTo(Game& game) {
    listened_ = &game;
    for (GameChange change :
         {GameChange::TableChanged, GameChange::CountersChanged, GameChange::GameEnded})
        game.changes.Listen(change, &GameSaver::NoteChange);
    // The first frame comes after every start-up (the saved game is loaded by then): the game
    // as it stands is the one on disk.
    game.saver.changed = false;
}

std::string GameSaver::Notice(const std::string& path, const std::string& reason) {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    static const std::map<std::string, std::string> what = {
        {"game.xml", "Your game"},
        {"settings.xml", "Your settings"},
        {"statistics.xml", "Your statistics"},
        {"preferences.xml", "Your preferences"}};
    const auto it = what.find(name);
    return (it != what.end() ? it->second : name) + " could not be saved: " + reason;
}

void GameSaver::Update() {
    Game& game = Game::Current();
    if (listened_ != &game) ListenTo(game);
    // A game of the history being watched is not the player's game: the saved one stays.
    if (GameWatch::Active()) {
        ShowResults();
        return;
    }
    if (game.saver.changed) {
        game.saver.changed = false;
        General::SaveGame();
        // A file whose last write failed (the settings, say) is tried again with the game.
        for (const auto& [path, reason] : failing_)
            if (path != General::SavedGamePath()) data_file::Retry(path);
    }
    ShowResults();
}

void GameSaver::ShowResults() {
    const auto results = platform::FileWriter::TakeResults();
    for (const auto& result : results) {
        if (result.ok) {
            failing_.erase(result.path);
        } else {
            failing_[result.path] = result.reason;
            Debug::LogError("ERROR: not saved: " + result.error);
        }
    }
    std::string text = data_file::SavingOffNotice();
    if (text.empty() && !failing_.empty()) {
        // The saved game's first, as it matters most.
        const auto game = failing_.find(General::SavedGamePath());
        text = game != failing_.end() ? Notice(game->first, game->second)
                                      : Notice(failing_.begin()->first, failing_.begin()->second);
    }
    if (auto* label = gameObject()->GetComponent<platform::TextLabel>();
        label && label->text != text) {
        label->text = text;
        platform::Runtime::Get().scene().MarkChanged();
    }
}
