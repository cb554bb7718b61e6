// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/demo.h"

#include "game/general.h"
#include "game/solver_bridge.h"
#include "game/solver_link.h"
#include "hints/hint.h"
#include "log/debug.h"
#include "platform/controls.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "scoring/statistics.h"
#include "ui/audio_menager.h"
#include "ui/windows_menager.h"

// Plays the solver's winning line on the table, one move at a time. Play starts it only while the
// solver link calls the table winnable. Update then adds up frame time and, once StepSeconds have
// passed, plays the first move of the solution, which it reads afresh for each step. A press, a
// key, a lost table, a refused move or a table no longer in play ends it through Stop. While no
// demo runs, Update waits for the D key.
bool Demo::Playing = false;
bool Demo::UsedThisGame = false;

namespace {

double sinceStep = 0;
std::uint64_t startFrame = 0;

bool OnTable() {
    return General::ChosenGame > 0 && platform::Runtime::Get().timeScale() > 0;
}

// One action of the solution through the same calls as the player's press.
bool PlayStep(const solver::Move& step) {
    Hint::Deselect();
    if (step.IsDeal()) AudioMenager::Put();  // as the press on the stock sounds
    return solver_bridge::PlayMove(step);
}

}  // namespace

void Demo::ResetState() {
    Playing = false;
    UsedThisGame = false;
    sinceStep = 0;
    startFrame = 0;
}

bool Demo::Play() {
    if (General::ChosenGame <= 0 || SolverLink::Status() != SolverLink::State::Winnable)
        return false;
    // The flag keeps BreakGame to one call per game: a demo stopped and started again in the same
    // game finds it set.
    if (!UsedThisGame) {
        Statistics::BreakGame();
        Statistics::Save();
        UsedThisGame = true;
    }
    General::ChosenCard_Deselect();
    Hint::Deselect();
    Playing = true;
    sinceStep = 0;
    startFrame = platform::Runtime::Get().frameCount();
    Debug::Log("Demo started");
    return true;
}

void Demo::Stop() {
    if (Playing) Debug::Log("Demo stopped");
    Playing = false;
}

void Demo::NewGameDealt() {
    Stop();
    UsedThisGame = false;
}

void Demo::LabelWinWindow() {
    platform::GameObject* window = WindowsMenager::_ActiveWindow.get();
    if (!window) return;
    for (platform::GameObject* object : window->Hierarchy()) {
        if (object->name() != "Title") continue;
        if (auto* label = object->GetComponent<platform::TextLabel>())
            label->text = "Solved by the demo";
    }
    platform::Runtime::Get().scene().MarkChanged();
}

void Demo::Update() {
    platform::Runtime& rt = platform::Runtime::Get();
    if (Playing) {
        const bool anyKey = !rt.keysPressedThisFrame().empty() ||
                            rt.keyReleasedThisFrame(platform::Key::Escape) ||
                            rt.keyReleasedThisFrame(platform::Key::F11);
        // The press that started the demo may still be reported in the frame Play ran in, so
        // presses of that frame do not stop it.
        const bool interrupted =
            rt.frameCount() != startFrame && (rt.pointerPressedThisFrame() || anyKey);
        if (interrupted || !OnTable()) {
            Stop();
            return;
        }
        sinceStep += rt.deltaTime();
        if (sinceStep < StepSeconds) return;
        switch (SolverLink::Status()) {
            // sinceStep is left as it is while waiting, so the step is played in the first frame
            // that has an answer.
            case SolverLink::State::Thinking:
                return;  // the answer for this table is on its way
            case SolverLink::State::Lost:
                Stop();
                return;
            case SolverLink::State::Winnable:
                break;
        }
        const std::vector<solver::Move>& solution = SolverLink::Solution();
        if (solution.empty()) return;
        // Time beyond the step is dropped, not carried over. With frames of 0.25 s the sum reaches
        // 0.5, the move is played and the next wait starts from 0, so two moves never fall in one
        // frame.
        sinceStep = 0;
        const solver::Move step = solution.front();  // the move changes the solution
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
