// SPDX-License-Identifier: GPL-3.0-or-later
// The game object's commands (declared in game/game.h): each carries out one action of the
// player over the game's classes, which tell the changes it makes. Input calls these instead
// of reaching into the cards, the stock or the undo history itself.
#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/game.h"
#include "hints/hint.h"
#include "history/history.h"
#include "scoring/game_recorder.h"
#include "scoring/statistics.h"
#include "ui/audio_menager.h"

bool Game::Move(PlayingCard& card, PlayingCard& onto) {
    return card.TryMove(&onto);
}

bool Game::DealFromStock() {
    General::ChosenCard_Deselect();
    Hint::Deselect();
    if (!AddCards::AvailableCards() || !AddCards::NextStockCard()) return false;
    AudioMenager::Put();
    const int before = AddCards::licz();
    AddCards::MoveAdditionalCards();
    return AddCards::licz() == before - 1;
}

void Game::Undo() {
    History::Back();
}

void Game::Redo() {
    Hint::Deselect();
    History::Redo();
}

void Game::NewGame(int suits) {
    Statistics::BreakGame();
    General::InitGame(suits);
}

void Game::Restart() {
    Statistics::BreakGame();
    General::Restart();
}

void Game::GiveUp() {
    GameRecorder::GameGivenUp();
    Statistics::BreakGame();
    General::ChosenGame() = -1;
    changes.Tell(GameChange::GameEnded);
}
