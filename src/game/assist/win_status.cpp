// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/assist/win_status.h"

#include "game/assist/solver_link.h"
#include "game/controller/general.h"
#include "game/deals/daily_deal.h"
#include "game/deals/deal_grades.h"
#include "game/deals/deal_number.h"
#include "game/deals/game_facts.h"
#include "game/timings.h"
#include "platform/controls.h"
#include "platform/runtime.h"
#include "save/preferences.h"
#include "ui/windows_menager.h"

namespace {

void SetText(platform::GameObject* object, const std::string& text) {
    if (!object) return;
    auto* label = object->GetComponent<platform::TextLabel>();
    if (!label || label->text == text) return;
    label->text = text;
    platform::Runtime::Get().scene().MarkChanged();
}

// The pause window's own elements: the deal number and the demo button.
void RefreshPauseWindow() {
    if (!WindowsMenager::IsThisActiveWindow("Pause")) return;
    platform::Scene& scene = platform::Runtime::Get().scene();
    SetText(scene.Find("DealText"), WinStatus::DealText());
    if (platform::GameObject* button = scene.Find("ShowSolutionButton")) {
        SetText(button, WinStatus::DemoButtonText());
        if (auto* b = button->GetComponent<platform::Button>()) {
            const bool winnable = SolverLink::Status() == SolverLink::State::Winnable;
            if (b->interactable != winnable) {
                b->interactable = winnable;
                scene.MarkChanged();
            }
        }
    }
}

}  // namespace

namespace {

const char* AnswerText(SolverLink::State state) {
    switch (state) {
        case SolverLink::State::Winnable:
            return WinStatus::CanBeWon;
        case SolverLink::State::Lost:
            return WinStatus::CannotBeWon;
        case SolverLink::State::Thinking:
            break;
    }
    return WinStatus::Thinking;
}

}  // namespace

bool WinStatus::Dimmed() {
    return SolverLink::Status() == SolverLink::State::Thinking && SolverLink::Waiting() &&
           !SolverLink::ShippedDeal() && SolverLink::LastAnswer() &&
           SolverLink::WaitedSeconds() < ThinkingDelay;
}

std::string WinStatus::Text() {
    if (!Preferences::ShowWinStatus() || General::ChosenGame() <= 0) return "";
    if (SolverLink::Status() != SolverLink::State::Thinking)
        return AnswerText(SolverLink::Status());
    // A deal of the shipped lists was won before it shipped: no search is needed to say so.
    if (SolverLink::ShippedDeal()) return CanBeWon;
    if (SolverLink::Unavailable()) return NoSolver;
    if (SolverLink::Undecided()) return CantTell;
    // An answer belongs to one table: the one before says nothing of this one.
    return Thinking;
}

std::string WinStatus::DemoButtonText() {
    switch (SolverLink::Status()) {
        case SolverLink::State::Winnable:
            return ShowHowToWin;
        case SolverLink::State::Lost:
            return NoWin;
        case SolverLink::State::Thinking:
            break;
    }
    return SolverLink::Undecided() ? NoWinFound : StillThinking;
}

std::string WinStatus::DealText() {
    if (!DealNumber::Current()) return "Deal number unknown";
    std::string text = "Deal " + std::to_string(*DealNumber::Current());
    if (const std::optional<Grade> grade = GameFacts::CurrentGrade())
        text += std::string(" · ") + DealGrades::Name(*grade);
    if (DailyDeal::CurrentIsDaily())
        text += " · deal of the day, " + DailyDeal::DateText(Preferences::DailyGameDay());
    return text;
}

void WinStatus::Update() {
    // The table may have changed earlier in this frame (an undo, going back to a win): the link
    // looks again, so that the line never shows the verdict of the table before.
    SolverLink::Update();
    SetText(gameObject(), Text());
    if (auto* label = gameObject()->GetComponent<platform::TextLabel>()) {
        if (!normalAlpha_) normalAlpha_ = label->color.a;
        const float alpha = Dimmed() ? *normalAlpha_ * DimmedAlpha : *normalAlpha_;
        if (label->color.a != alpha) {
            label->color.a = alpha;
            platform::Runtime::Get().scene().MarkChanged();
        }
        // The line turns to "Thinking…" when the delay is over, though nothing else happens.
        if (Dimmed())
            platform::Runtime::Get().RequestFrameWithin(
                static_cast<float>(ThinkingDelay - SolverLink::WaitedSeconds()));
    }
    RefreshPauseWindow();
}
