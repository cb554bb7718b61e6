# SPDX-License-Identifier: GPL-3.0-or-later
# The game layer's library targets, bottom first. Each names the targets it links (its arrows:
# it may include and call them, never the reverse) and its units: a unit is src/<unit>.h and
# src/<unit>.cpp, those that exist. "*" is every unit of the game folders that no other target
# names. CMakeLists.txt builds the targets from these lists, each with an include root holding
# its own headers only; tests/architecture_test.py reads the same lists and checks every include
# of the game files against them.
set(SPIDER_GAME_LAYERS spider_game_base spider_game_state spider_game_core spider_game_watch
  spider_game_store spider_game_assist spider_game)

# What the game stands on: the log, the data folder's files, the history's records and their
# store, and the change list.
set(spider_game_base_LINKS)
set(spider_game_base_UNITS
  log/debug log/log_to_destiny
  save/data_file
  scoring/game_record scoring/game_record_csv scoring/game_record_store scoring/game_record_writer
  scoring/game_record_writer_jobs scoring/game_record_store_web
  game/game_changes)

# The game object and what it counts and keeps: the counters, statistics, settings and
# preferences, the deal numbers, the recorder of the history, the windows' manager and the
# sounds. The game's commands are declared with it and carried out by the core above it.
set(spider_game_state_LINKS spider_game_base)
set(spider_game_state_UNITS *)

# The table and its cards, the moves, the undo history and its check, the hints, the controller
# (its banner too), the game's commands, the demo and the bridge that plays the solver's moves
# on the table. Its parts still
# call each other both ways at link time (a move pushes its undo step, relays its columns,
# refreshes the hints and may win the game, an undo moves the cards back), so they are one target.
set(spider_game_core_LINKS spider_game_state)
set(spider_game_core_UNITS
  ads/banner
  cards/add_cards cards/card_gather cards/card_moves cards/card_presentation cards/card_repair
  cards/playing_card cards/stock_deal
  game/controller/auto_move game/controller/card_presses game/controller/general
  game/controller/general_input game/controller/general_lifecycle game/controller/table_invariants
  game/demo/demo game/game_commands game/assist/solver_bridge
  hints/hint history/history layout/refresh_cards_positions
  save/card_file save/game_file save/history_check
  ui/buttons_action_menager)

# The watch of a recorded game: its steps played on the table.
set(spider_game_watch_LINKS spider_game_core)
set(spider_game_watch_UNITS game/watch/game_replay game/watch/game_watch)

# The saved game, written at its step of the frame after a change.
set(spider_game_store_LINKS spider_game_watch)
set(spider_game_store_UNITS save/game_saver)

# The solver link and the way back (the searches on the solver's threads), and what their
# answers tell the player: the status under the clock, the next move of the win, the cards not
# yet seen, the deal of the day and the facts kept with a game. The parts below read the link's
# answer through game/assist/solver_answer and own it through a face of its own
# (solver_link_state.h).
set(spider_game_assist_LINKS spider_game_core)
set(spider_game_assist_UNITS
  game/assist/solver_link game/assist/win_back
  game/deals/daily_deal game/deals/game_facts
  game/assist/win_status game/assist/best_move game/assist/unseen_cards)

# The views and the input over the game: the windows' parts, labels, highlights, the table's
# buttons, the window's title, the keys, the coach, and the table scene that makes them all.
set(spider_game_LINKS spider_game_store spider_game_assist)
set(spider_game_UNITS
  ads/banner_strip
  hints/hint_notice
  layout/display_size_label layout/table_looks
  ui/history_window ui/window_focus
  game/scene/highlights game/scene/table_buttons game/scene/window_title game/scene/table_scene
  game/input/keyboard_play game/input/desk_input game/assist/coach game/scene/screen_reader
  testing/state_reset)
