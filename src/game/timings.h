// SPDX-License-Identifier: GPL-3.0-or-later
// game/timings: every speed, delay and pace of the game's animations and waits, in one place.
// Durations in seconds, speeds in table units a second. The classes that own a timing by name
// (PlayingCard::AnimationSpeed, Demo::StepSeconds, ...) take their value from here.
#pragma once

namespace timings {

// Cards flying to their places.
inline constexpr float AnimationSpeed = 90;              // a moved or re-spaced card
inline constexpr float AnimationSpeedForDealling = 150;  // a card of the opening deal
inline constexpr float HintLoopTime = 0.5f;              // one pass of the hint's pulse

// The stagger between cards that leave one after another.
inline constexpr float DealStagger = 0.05f;       // the opening deal, card after card
inline constexpr float StockDealStagger = 0.01f;  // a stock deal, column after column

// The shake of a run that a double-click cannot send anywhere: it swings right, then left
// (ShakeSpeed over 0.16 units lasts 0.08 s), then flies home after ShakeLeg of real time.
inline constexpr float ShakeSpeed = 2.0f;
inline constexpr float ShakeLeg = 0.06f;

// The demo plays one action of the solution this often.
inline constexpr float DemoStep = 0.4f;      // the demo's normal pace, seconds a move
inline constexpr float DemoStepSlow = 0.9f;  // its slow and fast paces
inline constexpr float DemoStepFast = 0.15f;

// A window asked for while cards fly waits in steps of this much real time until they land.
inline constexpr float WindowWaitStep = 0.1f;

// How soon a sleeping frame loop looks again while the solver works for the win status, and
// while it searches for a winnable deal.
inline constexpr float StatusPoll = 0.03f;
inline constexpr float DealPoll = 0.5f;

// The solver searches a table only once it has rested this long (no change, no card in flight
// or held, no key): a player who acts again sooner would cut the search off and its work would
// be lost.
inline constexpr double SolverRest = 0.75;
// A table's first search is a short slice, made as soon as its cards have landed (it answers
// the easy tables at once, and little is lost when the player moves on); the full search waits
// for the rest.
inline constexpr double SolverFirstSlice = 0.05;

}  // namespace timings
