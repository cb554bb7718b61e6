// SPDX-License-Identifier: GPL-3.0-or-later
#include "testing/state_reset.h"

#include "ads/banner_strip.h"
#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/cards_move.h"
#include "game/coach.h"
#include "game/deal_grades.h"
#include "game/deal_number.h"
#include "game/demo.h"
#include "game/demo_record.h"
#include "game/game.h"
#include "game/game_hooks.h"
#include "game/game_identity.h"
#include "game/game_watch.h"
#include "game/general.h"
#include "game/keyboard_play.h"
#include "game/solver_link.h"
#include "game/winnable_deals.h"
#include "hints/hint.h"
#include "history/history.h"
#include "layout/display_size_label.h"
#include "layout/resize_screen.h"
#include "layout/table_looks.h"
#include "log/debug.h"
#include "platform/console.h"
#include "platform/date_time.h"
#include "platform/file_writer.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/scene_data.h"
#include "save/data_file.h"
#include "save/preferences.h"
#include "scoring/game_record_writer.h"
#include "scoring/game_recorder.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "scoring/statistics.h"
#include "scoring/time_menager.h"
#include "ui/audio_menager.h"
#include "ui/deal_entry.h"
#include "ui/history_window.h"
#include "ui/settings.h"
#include "ui/window_focus.h"
#include "ui/windows_menager.h"

namespace testing_support {

void ResetProcessState() {
    // Writes still pending finish first, so that nothing of this test lands in the next.
    platform::FileWriter::Stop();
    platform::FileWriter::SimulateNoThreads(false);
    platform::FileWriter::WriteInForeground(false);
    platform::FileWriter::TakeResults();
    platform::Files::ClearWriteProtection();
    platform::Files::SetFlushToDisk(true);
    platform::Runtime::Get().Reset();
    platform::ComponentFactory::Clear();
    platform::Random::Reset();
    platform::Console::SetSink({});
    platform::LocalDateTime::SetNowForTesting(std::nullopt);
    platform::Files::SetPersistentDataPath("");
    platform::Files::SimulateFullDiskAfter(-1);
    platform::Files::ClearSimulatedFaults();
    platform::Files::ReleaseDataDirectoryLock();
    data_file::ResetState();
    Debug::ResetState();
    // The game's classes: the game object goes whole (the next one is made fresh); the classes
    // whose state it does not hold yet are reset one by one.
    Game::Destroy();
    GameRecordWriter::Reset();  // the history writer's thread is the process's
    GameHooks::ResetState();
}

}  // namespace testing_support
