// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/game_saver.h"

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/game.h"
#include "game/game_watch.h"
#include "game/general.h"
#include "history/history.h"
#include "log/debug.h"
#include "platform/controls.h"
#include "platform/file_writer.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "save/data_file.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"

namespace {

void Mix(std::uint64_t& h, std::uint64_t value) {
    h ^= value + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
}

}  // namespace

std::uint64_t GameSaver::Fingerprint() {
    const Game& game = Game::Current();
    std::uint64_t h = 0;
    Mix(h, static_cast<std::uint64_t>(General::ChosenGame()));
    Mix(h, General::Cards().size());
    // A new game or a restart makes new card records; a step undone and another made in its
    // place leaves as many steps as before, but one more made.
    Mix(h, game.general.recordsMade);
    Mix(h, History::StepsHistory().size());
    Mix(h, game.history.stepsMade);
    Mix(h, static_cast<std::uint64_t>(AddCards::licz()));
    Mix(h, static_cast<std::uint64_t>(PlayingCard::GatherCounter()));
    Mix(h, static_cast<std::uint64_t>(PointsMenager::Value()));
    Mix(h, static_cast<std::uint64_t>(MovesMenager::Value()));
    return h;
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
    // The first frame comes after every start-up (the saved game is loaded by then): the game
    // as it stands is the one on disk.
    if (!started_) {
        started_ = true;
        saved_ = Fingerprint();
    }
    // A game of the history being watched is not the player's game: the saved one stays.
    if (GameWatch::Active()) {
        ShowResults();
        return;
    }
    if (const std::uint64_t now = Fingerprint(); now != saved_) {
        saved_ = now;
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
