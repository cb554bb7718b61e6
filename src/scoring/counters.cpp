// SPDX-License-Identifier: GPL-3.0-or-later
// The three counters of the running game.
#include "game/game.h"
#include "platform/controls.h"
#include "platform/runtime.h"
#include "scoring/counter_limits.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "scoring/time_menager.h"

namespace {

// Keeps the points, moves and clock of the running game and shows them on text labels. A change to
// points or moves stores the new value, refreshes the label and then announces CountersChanged, so
// listeners find the value already in place. The clock is not counted up but worked out on each
// reading from the runtime's scaled clock, which stands still while the time scale is 0.
void TellCounters() {
    Game::Current().changes.Tell(GameChange::CountersChanged);
}

// Update comes here every frame, so the label is written and marked as changed only when its text
// differs. A handle without an object, or an object without a label, is skipped.
void WriteLabel(const platform::ObjectHandle& label, const std::string& text) {
    platform::GameObject* object = label.get();
    if (!object) return;
    if (auto* t = object->GetComponent<platform::TextLabel>(); t && t->text != text) {
        t->text = text;
        platform::Runtime::Get().scene().MarkTextChanged(*object);
    }
}

// Before any game has been dealt there is nothing to count: the labels stay empty rather than
// show a score behind the start window.
bool NothingDealt() {
    return Game::Current().general.Cards.empty();
}

// "1 move", "2 moves": the number with its noun, singular for one.
std::string Counted(int n, const char* one, const char* many) {
    return std::to_string(n) + (n == 1 ? one : many);
}

}  // namespace

// --- points ---------------------------------------------------------------------------------
void PointsMenager::AddValue(int Value) {
    // Add saturates instead of wrapping: 5 more on 10,000,000 points leaves 10,000,000.
    Points() = counter_limits::Add(Points(), Value);
    RefreshDisplayedValue();
    TellCounters();
}
void PointsMenager::Reset() {
    Points() = 1000;
    RefreshDisplayedValue();
    TellCounters();
}
void PointsMenager::Load(int points) {
    Points() = counter_limits::Clamp(points);
    RefreshDisplayedValue();
    TellCounters();
}
void PointsMenager::RefreshDisplayedValue() {
    WriteLabel(text(), NothingDealt() ? "" : Counted(Points(), " point", " points"));
}
void PointsMenager::Start() {
    // The handle has to be set before the refresh, which writes through it.
    text() = gameObject();
    RefreshDisplayedValue();
}

// --- moves ----------------------------------------------------------------------------------
void MovesMenager::set_add(int n) {
    Moves() = counter_limits::Add(Moves(), n);
    RefreshDisplayedValue();
    TellCounters();
    // One call costs one point whatever n is: from 1000 points and 0 moves, set_add(1) gives 999
    // and 1. AddValue announces again, so listeners hear twice, the first time with the old
    // points.
    PointsMenager::AddValue(-1);
}
void MovesMenager::Reset() {
    Moves() = 0;
    RefreshDisplayedValue();
    TellCounters();
}
void MovesMenager::Load(int moves) {
    Moves() = counter_limits::Clamp(moves);
    RefreshDisplayedValue();
    TellCounters();
}
void MovesMenager::RefreshDisplayedValue() {
    WriteLabel(text(), NothingDealt() ? "" : Counted(Moves(), " move", " moves"));
}
void MovesMenager::Start() {
    text() = gameObject();
    RefreshDisplayedValue();
}

// --- clock ----------------------------------------------------------------------------------
platform::TimeSpan& TimeMenager::GameTimer() {
    return Game::Current().time.GameTimer;
}
platform::TimeSpan& TimeMenager::BeforeGamesTime() {
    return Game::Current().time.BeforeGamesTime;
}
platform::TimeSpan& TimeMenager::ContinuedGameTime() {
    return Game::Current().time.ContinuedGameTime;
}

platform::TimeSpan TimeMenager::ScaledClockNow() {
    // The runtime's clock is single precision, as the game has always read it.
    const float seconds = static_cast<float>(platform::Runtime::Get().scaledTime());
    return platform::TimeSpan::FromSecondsToNearestMillisecond(seconds);
}

void TimeMenager::RefreshGameTimer() {
    // A game continued at 60 s, begun when the scaled clock read 10 s and read again at 25 s,
    // shows 60 + 25 - 10 = 75 s.
    GameTimer() = ContinuedGameTime() + ScaledClockNow() - BeforeGamesTime();
}

platform::TimeSpan TimeMenager::GetTimer() {
    RefreshGameTimer();
    return GameTimer();
}

std::string TimeMenager::GetGameTime() {
    RefreshGameTimer();
    return GameTimer().ToDisplayText();
}

void TimeMenager::Reset() {
    ContinuedGameTime() = platform::TimeSpan();
    BeforeGamesTime() = ScaledClockNow();
    // With the scaled clock stopped, the time just set to zero stays there until ResumeTimer.
    platform::Runtime::Get().SetTimeScale(0);
}

void TimeMenager::ResumeTimer() {
    // Pauses need no correction, since the scaled clock did not advance during them.
    platform::Runtime::Get().SetTimeScale(1);
}
void TimeMenager::PauseTimer() {
    platform::Runtime::Get().SetTimeScale(0);
}
void TimeMenager::Load(platform::TimeSpan LoadedGameTime) {
    // Reset zeroes this value, so a loaded time must be set after it. The starting mark in
    // BeforeGamesTime is left alone.
    ContinuedGameTime() = counter_limits::Clamp(LoadedGameTime);
}
void TimeMenager::ChangeContinuedGameTime(platform::TimeSpan value) {
    ContinuedGameTime() = value;
}

void TimeMenager::Awake() {
    TextTime = gameObject();
    platform::Runtime::Get().SetTimeScale(0);
}

void TimeMenager::Update() {
    WriteLabel(TextTime, NothingDealt() ? "" : GetGameTime());
    // The first deal of a run changes no counter: the other two labels look here once a frame.
    PointsMenager::RefreshDisplayedValue();
    MovesMenager::RefreshDisplayedValue();
}
