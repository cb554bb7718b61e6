// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game.h"

std::unique_ptr<Game> Game::current_;

Game::Game() = default;
Game::~Game() = default;

Game& Game::Create() {
    current_.reset();  // the old game goes first: its threads stop before the new one starts
    current_ = std::make_unique<Game>();
    return *current_;
}

void Game::Destroy() {
    current_.reset();
}
