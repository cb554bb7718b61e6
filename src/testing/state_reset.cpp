// SPDX-License-Identifier: GPL-3.0-or-later
#include "testing/state_reset.h"

#include "game/game.h"
#include "log/debug.h"
#include "platform/console.h"
#include "platform/date_time.h"
#include "platform/file_writer.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/scene_data.h"
#include "save/data_file.h"
#include "scoring/game_record_writer.h"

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
    // The game: its object goes whole (the next one is made fresh), with the threads it owns.
    Game::Destroy();
    GameRecordWriter::Reset();  // the history writer's thread is the process's
}

}  // namespace testing_support
