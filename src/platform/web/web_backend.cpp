#include "platform/web/web_backend.h"

namespace platform::web {

void StartPage() {}

}  // namespace platform::web
