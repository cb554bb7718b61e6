// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/demo/demo.h"

#include <algorithm>
#include <string>

#include "game/assist/solver_answer.h"
#include "game/assist/solver_bridge.h"
#include "game/controller/general.h"
#include "game/demo/demo_record.h"
#include "game/game.h"
#include "game/game_hooks.h"
#include "hints/hint.h"
#include "log/debug.h"
#include "platform/controls.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "save/preferences.h"
#include "scoring/game_recorder.h"
#include "scoring/statistics.h"
#include "ui/audio_menager.h"
#include "ui/windows_menager.h"

// Plays the solver's win on the table and keeps its state in the current game object, so a fresh
// game object starts with no demo running. Awake joins the game hooks, through which a new deal or
// a win stops the demo. Once Play has started it, Update goes through the pace keys, then the
// reasons to stop, then the clock, and last the solver's answer, whose first move it plays. The
// chosen pace is kept in the preferences, while ChangePace leaves a notice that PaceNotice returns
// until its time is up.
bool& Demo::Playing() {
    return Game::Current().demo.Playing;
}

namespace {

// This file's part of the game object.
DemoState& Mine() {
    return Game::Current().demo;
}

// ChosenGame is -1 after a win or a give-up, so this also turns false when the game ends, not only
// when time stands still.
bool OnTable() {
    return General::ChosenGame() > 0 && platform::Runtime::Get().timeScale() > 0;
}

// One action of the solution through the same calls as the player's press.
bool PlayStep(const solver::Move& step) {
    Hint::Deselect();
    if (step.IsDeal()) AudioMenager::Put();  // as the press on the stock sounds
    return solver_bridge::PlayMove(step);
}

}  // namespace

bool Demo::Play() {
    if (General::ChosenGame() <= 0 || solver_answer::Status() != SolverAnswer::Winnable)
        return false;
    if (!DemoRecord::UsedThisGame()) {
        Statistics::BreakGame();
        Statistics::Save();
        DemoRecord::UsedThisGame() = true;
    }
    // Being shown how to win is help: each start counts as a hint used.
    GameRecorder::HintShown();
    General::ChosenCard_Deselect();
    Hint::Deselect();
    Playing() = true;
    Mine().sinceStep = 0;
    Mine().startFrame = platform::Runtime::Get().frameCount();
    Debug::Log("Demo started");
    return true;
}

void Demo::Stop() {
    if (Playing()) Debug::Log("Demo stopped");
    Playing() = false;
}

float Demo::StepSeconds() {
    // The stored pace is brought into range before it indexes PaceSeconds: -1 reads as 0, and 7 as
    // 2.
    const int pace = Preferences::DemoPace() < 0   ? 0
                     : Preferences::DemoPace() > 2 ? 2
                                                   : Preferences::DemoPace();
    return PaceSeconds[pace];
}

void Demo::ChangePace(int step) {
    // From pace 1, a step of +1 gives 2, which differs from the stored pace and is saved. Another
    // +1 is clamped back to 2, so nothing is saved and the notice only gains "(the fastest)".
    const int pace = std::clamp(Preferences::DemoPace() + step, 0, 2);
    platform::Runtime& rt = platform::Runtime::Get();
    Mine().paceNotice = std::string("Demo pace: ") + PaceNames[pace];
    if (pace == Preferences::DemoPace()) {
        Mine().paceNotice += step > 0 ? " (the fastest)" : " (the slowest)";
    } else {
        Preferences::DemoPace() = pace;
        Preferences::Save();
        Debug::Log(std::string("Demo pace: ") + PaceNames[pace]);
    }
    Mine().paceNoticeUntil = rt.realTime() + PaceShownSeconds;
    rt.RequestFrameWithin(static_cast<float>(PaceShownSeconds));
}

std::string Demo::PaceNotice() {
    if (Mine().paceNotice.empty() || platform::Runtime::Get().realTime() >= Mine().paceNoticeUntil)
        return "";
    return Mine().paceNotice;
}

// The listeners belong to the game object, so a fresh one hears nothing until this runs again.
// Running it twice for the same game adds no second call.
void Demo::Awake() {
    GameHooks::AddNewDeal(&Demo::NewGameDealt);
    GameHooks::AddWin(&Demo::GameWon);
}

// The used mark is not cleared here, as General clears it just before it tells of the new deal.
void Demo::NewGameDealt() {
    Stop();
}

// Goes by the mark and not by Playing, so a win the player reached after stopping the demo is
// labelled too. The window is already open, since the controller tells of the win after opening
// it.
void Demo::GameWon() {
    Stop();
    if (DemoRecord::UsedThisGame()) LabelWinWindow();
}

void Demo::LabelWinWindow() {
    WindowsMenager::LabelSolvedByDemo();
}

void Demo::Update() {
    platform::Runtime& rt = platform::Runtime::Get();
    if (Playing()) {
        // "+" and "-" set the pace and leave it playing; any other key stops it.
        bool otherKey = false;
        for (const platform::KeyPress& press : rt.keysPressedThisFrame()) {
            if (press.key == platform::Key::Plus)
                ChangePace(1);
            else if (press.key == platform::Key::Minus)
                ChangePace(-1);
            else
                otherKey = true;
        }
        const bool anyKey = otherKey || rt.keyReleasedThisFrame(platform::Key::Escape) ||
                            rt.keyReleasedThisFrame(platform::Key::F11);
        const bool interrupted =
            rt.frameCount() != Mine().startFrame && (rt.pointerPressedThisFrame() || anyKey);
        if (interrupted || !OnTable()) {
            Stop();
            return;
        }
        Mine().sinceStep += rt.deltaTime();
        // The pace is read again each frame, so a change applies to the wait already under way.
        if (Mine().sinceStep < StepSeconds()) return;
        switch (solver_answer::Status()) {
            case SolverAnswer::Thinking:
                return;  // the answer for this table is on its way
            case SolverAnswer::Lost:
                Stop();
                return;
            case SolverAnswer::Winnable:
                break;
        }
        const std::vector<solver::Move>& solution = solver_answer::Solution();
        if (solution.empty()) return;
        Mine().sinceStep = 0;
        const solver::Move step = solution.front();  // the move changes the solution
        // Stopping here keeps a refused move from being tried again after every wait.
        if (!PlayStep(step)) {
            Debug::LogError("ERROR: the demo's next step was refused by the table");
            Stop();
        }
        return;
    }
    for (const platform::KeyPress& press : rt.keysPressedThisFrame()) {
        if (press.key == platform::Key::D && !press.ctrl && !press.shift && OnTable() &&
            WindowsMenager::ActiveWindowName().empty()) {
            Play();
            return;
        }
    }
}
