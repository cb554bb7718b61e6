// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/component.h"

#include "platform/runtime.h"

namespace platform {

// Passes the routine to the runtime with this component as its owner, handing over condition and
// callback.
void Component::StartRoutine(std::unique_ptr<WaitCondition> wait, std::function<void()> resume) {
    Runtime::Get().StartRoutine(this, std::move(wait), std::move(resume));
}

}  // namespace platform
