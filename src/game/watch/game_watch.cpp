// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/watch/game_watch.h"

#include <cstdio>
#include <optional>

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/deals/deal_number.h"
#include "game/demo/demo.h"
#include "game/game.h"
#include "game/watch/game_replay.h"
#include "hints/hint.h"
#include "log/debug.h"
#include "platform/controls.h"
#include "platform/game_object.h"
#include "platform/object_handle.h"
#include "platform/runtime.h"
#include "save/data_file.h"
#include "scoring/game_recorder.h"
#include "scoring/time_menager.h"
#include "ui/audio_menager.h"
#include "ui/windows_menager.h"

namespace {

WatchState& State() {
    return Game::Current().gameWatch;
}

// The deal of the game, as a new game deals it, but counted nowhere.
void DealWithoutCounting(int variant, std::uint32_t deal) {
    General::ChosenCard() = nullptr;
    General::ClearGame();
    Demo::NewGameDealt();
    DealNumber::Requested() = deal;
    DealNumber::Prepare(variant);
    General::ChosenGame() =
        -1;  // no game in progress: the table takes no presses, nothing is saved
    if (General::Me()) General::Me()->InitColors(variant);
    General::InitBoard();
    General::ShuffleCards();
    General::Deal();
    Hint::Refresh();
    TimeMenager::ResumeTimer();  // the cards fly on the game's clock
}

void ShowCaption() {
    WatchState& s = State();
    platform::GameObject* strip = s.strip.get();
    if (!strip) return;
    char text[96];
    std::snprintf(text, sizeof text, "%s%zu of %zu  \u00b7  %.2g s a move",
                  s.paused ? "Paused  \u00b7  " : "", s.next, s.actions.size(),
                  static_cast<double>(GameWatch::Paces[s.pace]));
    if (platform::GameObject* label = strip->FindInHierarchy("WatchText"))
        if (auto* t = label->GetComponent<platform::TextLabel>(); t && t->text != text) {
            t->text = text;
            platform::Runtime::Get().scene().MarkChanged();
        }
    if (platform::GameObject* button = strip->FindInHierarchy("WatchPauseButton"))
        if (auto* t = button->GetComponent<platform::TextLabel>())
            t->text = s.paused ? "Play" : "Pause";
}

// Plays the next action; at the end (or when the table refuses one) the watch waits a moment.
void PlayNext() {
    WatchState& s = State();
    if (s.next >= s.actions.size()) return;
    if (!game_replay::Apply(s.actions[s.next])) {
        Debug::LogError("ERROR: the watched game's action " + std::to_string(s.next) +
                        " was refused by the table");
        s.next = s.actions.size();
    } else {
        ++s.next;
    }
    if (s.next >= s.actions.size()) s.sinceEnd = 0;
    s.sinceStep = 0;
    ShowCaption();
}

}  // namespace

bool GameWatch::Start(const GameRecord& game) {
    WatchState& s = State();
    if (s.active || !game.deal || !game.complete ||
        (game.variant != 1 && game.variant != 2 && game.variant != 4))
        return false;
    std::vector<RecordedAction> actions;
    if (!ParseActions(game.actions, actions)) return false;
    // The game in progress is on disk as it stands; it comes back from there.
    General::SaveGame();
    data_file::WaitUntilWritten();
    GameRecorder::Suspended() = true;
    s = WatchState{};
    s.active = true;
    s.actions = std::move(actions);
    s.dealBefore = DealNumber::Current();
    s.startFrame = platform::Runtime::Get().frameCount();
    WindowsMenager::CloseActiveWindow();
    General::HideBanner();
    DealWithoutCounting(game.variant, *game.deal);
    s.strip = platform::Runtime::Get().scene().Instantiate("Watching", {0, 0, StripDepth});
    ShowCaption();
    Debug::Log("Watching deal " + std::to_string(*game.deal) + ", " +
               std::to_string(s.actions.size()) + " actions");
    return true;
}

void GameWatch::Stop() {
    WatchState& s = State();
    if (!s.active) return;
    if (platform::GameObject* strip = s.strip.get())
        platform::Runtime::Get().scene().Destroy(strip);
    const std::optional<std::uint32_t> dealBefore = s.dealBefore;
    s = WatchState{};
    // The table of the watch goes; the saved game (or none) comes back as it was written.
    General::ChosenCard() = nullptr;
    General::ClearGame();
    General::Cards().clear();
    General::Board().fill(nullptr);
    General::ChosenGame() = -1;
    DealNumber::Current() = dealBefore;
    General::LoadGame();
    GameRecorder::Suspended() = false;
    Debug::Log("Watching stopped");
    Game::Current().changes.Tell(GameChange::WatchEnded);  // the history window opens again
}

bool GameWatch::Active() {
    return State().active;
}

void GameWatch::Won() {
    AudioMenager::WinGame();
    WatchState& s = State();
    s.next = s.actions.size();
    s.sinceEnd = 0;
}

void GameWatch::Slower() {
    WatchState& s = State();
    if (s.pace + 1 < static_cast<int>(std::size(Paces))) ++s.pace;
    ShowCaption();
}

void GameWatch::Faster() {
    WatchState& s = State();
    if (s.pace > 0) --s.pace;
    ShowCaption();
}

void GameWatch::TogglePause() {
    State().paused = !State().paused;
    ShowCaption();
}

void GameWatch::Step() {
    WatchState& s = State();
    if (!s.active) return;
    s.paused = true;
    PlayNext();
}

int GameWatch::NextAction() {
    return static_cast<int>(State().next);
}
int GameWatch::ActionCount() {
    return static_cast<int>(State().actions.size());
}
float GameWatch::Pace() {
    return Paces[State().pace];
}
bool GameWatch::Paused() {
    return State().paused;
}

void GameWatch::Awake() {
    Game::Current().changes.Listen(GameChange::WatchedGameWon, &GameWatch::Won);
    platform::Runtime& rt = platform::Runtime::Get();
    auto plain = [&rt](const char* name, void (*action)()) {
        rt.RegisterButtonAction(name, [action](std::optional<int>) {
            AudioMenager::Buttons();
            action();
        });
    };
    plain("WatchSlower", Slower);
    plain("WatchFaster", Faster);
    plain("WatchPause", TogglePause);
    plain("WatchStep", Step);
    plain("WatchStop", Stop);
}

void GameWatch::Update() {
    WatchState& s = State();
    if (!s.active) return;
    platform::Runtime& rt = platform::Runtime::Get();
    // Any key ends it, and so does a window opened over it (the back key opens the start window).
    const bool anyKey = !rt.keysPressedThisFrame().empty() ||
                        rt.keyReleasedThisFrame(platform::Key::Escape) ||
                        rt.keyReleasedThisFrame(platform::Key::F11);
    if ((anyKey && rt.frameCount() != s.startFrame) || WindowsMenager::_ActiveWindow()) {
        Stop();
        return;
    }
    const double dt = rt.deltaTime();
    if (s.sinceEnd >= 0) {
        s.sinceEnd += dt;
        if (s.sinceEnd >= EndPause) Stop();
        return;
    }
    if (s.paused) return;
    s.sinceStep += dt;
    // The next action waits for the cards of the last one to land, as a player would.
    if (s.sinceStep < Paces[s.pace] || rt.animations().CountMoving() > 0) return;
    PlayNext();
}
