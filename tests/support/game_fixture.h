// SPDX-License-Identifier: GPL-3.0-or-later
// A clean process with the whole table scene on the headless backend, started (the controller's
// start-up has run), the data directory in a fresh temporary directory, and a seeded generator.
// ArrangeTable lays out an exact table from short column strings for the rules tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "support/temp_dir.h"

class PlayingCard;

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh process on the same data directory: every class reset, the table scene built and
    // started (settings, statistics and the saved game read from the files). `beforeStart` runs
    // after the reset, before the start-up (to capture its log lines, say).
    void StartProgram(const std::function<void()>& beforeStart = {});
    // Closes the start window, starts a new game of the variant and lets the deal come to rest.
    void NewGame(int suits);
    // Replaces the table with the given columns, bottom to top, tokens such as "KS", "10H",
    // "#5D" (face down); suits S, H, D, C (spades, hearts, diamonds, clubs). A game of `suits`
    // in progress, the clock running, every column spaced and shaded. The stock holds the
    // given deals of ten cards each, first deal first (none: an empty stock); they lie at
    // entries 54 and above of General::Cards as in a dealt game (at most 54 table cards), and
    // the placeholders are its last ten entries.
    void ArrangeTable(const std::vector<std::string>& columns, int suits = 4,
                      const std::vector<std::string>& stockDeals = {});
    // A column as text in the same form, bottom to top (empty string for an empty column).
    static std::string ColumnText(int column);
    // The card lying at position `fromTop` (0 = top) of a column.
    static PlayingCard* CardAt(int column, int fromTop = 0);
    static int ColumnLength(int column);

    // Presses and drags at the logical places of cards, through the real hit test.
    void Tap(PlayingCard* card);
    void TapAt(float x, float y);
    void Drag(PlayingCard* card, float toX, float toY);

    platform::headless::HeadlessBackend& headless() { return *backend; }
    // Whether the solver thread runs (answering "can this game still be won?"); off unless a
    // test asks for it, so that no search runs beside the tests of the rest of the game.
    bool withSolver = false;
    std::unique_ptr<platform::headless::HeadlessBackend> backend;
    TempDir dataDir;
};
