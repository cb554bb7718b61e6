#include "testing/state_reset.h"

#include "log/debug.h"
#include "platform/console.h"
#include "platform/date_time.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/scene_data.h"

namespace testing_support {

void ResetProcessState() {
    platform::Runtime::Get().Reset();
    platform::ComponentFactory::Clear();
    platform::Random::Reset();
    platform::Console::SetSink({});
    platform::LocalDateTime::SetNowForTesting(std::nullopt);
    platform::Files::SetPersistentDataPath("");
    Debug::ResetState();
}

}  // namespace testing_support
