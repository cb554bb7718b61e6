// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/assist/best_move.h"

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/assist/solver_link.h"
#include "game/assist/win_status.h"
#include "game/controller/general.h"
#include "game/game.h"
#include "hints/hint.h"
#include "save/preferences.h"
#include "scoring/game_recorder.h"
#include "ui/audio_menager.h"

namespace {

// This file's part of the game object (stockShown: the stock was outlined as the best move
// while the hint list waits at its start).
CoachState& Mine() {
    return Game::Current().coach;
}

bool NoHintShownSinceChange() {
    return !Hint::SomeElementActive() &&
           Hint::index() == static_cast<int>(Hint::AllElements().size());
}

}  // namespace

std::optional<solver::Move> BestMove::Known() {
    if (General::ChosenGame() <= 0) return std::nullopt;
    const std::vector<solver::Move>& solution = SolverLink::Solution();
    if (solution.empty()) return std::nullopt;
    return solution.front();
}

void BestMove::Show(const solver::Move& move) {
    // The best move is help as any hint is: it counts in the game's hints used.
    GameRecorder::HintShown();
    Hint::Deselect();
    if (Mine().stockShown) AddCards::DeselectForHint();
    General::ChosenCard_Deselect();
    AudioMenager::Pick();
    if (move.IsDeal()) {
        AddCards::SelectForHint();
        Mine().stockShown = true;
        // The next Hint starts the list from its first move.
        Hint::index() = Hint::AllElements().empty() ? 0 : -1;
        return;
    }
    Mine().stockShown = false;
    if (move.from >= 10 || move.to >= 10) return;
    PlayingCard* what = General::Board()[move.from];
    PlayingCard* where = General::Board()[move.to];
    int at = -1;
    for (std::size_t i = 0; i < Hint::AllElements().size(); ++i)
        if (Hint::AllElements()[i].What() == what && Hint::AllElements()[i].Where() == where)
            at = static_cast<int>(i);
    if (at < 0) {
        // A move of the win that the hint rules would not list: it leads the list from now on.
        Hint::AllElements().insert(Hint::AllElements().begin(), HintElement(what, where));
        at = 0;
    }
    Hint::index() = at;
    Hint::ActivateElement(Hint::GetElement(at));
}

bool BestMove::OnHintPress() {
    if (Mine().stockShown && !NoHintShownSinceChange()) {
        AddCards::DeselectForHint();
        Mine().stockShown = false;
        return false;
    }
    if (!Preferences::HintsKnowTheWay() || !NoHintShownSinceChange()) return false;
    const std::optional<solver::Move> move = Known();
    if (!move) return false;
    Show(*move);
    return true;
}

std::string BestMove::Press() {
    if (const std::optional<solver::Move> move = Known()) {
        Show(*move);
        return "";
    }
    if (SolverLink::Status() == SolverLink::State::Lost) return CannotBeWon;
    // Never "Still thinking" beside a status line that says "Can be won".
    return WinStatus::Text() == WinStatus::CanBeWon ? MoveComing : StillThinking;
}
