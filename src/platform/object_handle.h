// SPDX-License-Identifier: GPL-3.0-or-later
// platform/object_handle: a reference to a scene object that turns null once the object is
// destroyed, so that game records never hold a dangling pointer.
#pragma once

#include <cstdint>

#include "platform/game_object.h"
#include "platform/runtime.h"

namespace platform {

class ObjectHandle {
  public:
    ObjectHandle() = default;
    ObjectHandle(std::nullptr_t) {}
    ObjectHandle(GameObject* object) : id_(object ? object->id() : 0) {}

    // The object, or nullptr when there is none or it was destroyed.
    GameObject* get() const { return id_ ? Runtime::Get().scene().FindById(id_) : nullptr; }
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectHandle& o) const { return id_ == o.id_; }
    std::uint64_t id() const { return id_; }

  private:
    std::uint64_t id_ = 0;
};

}  // namespace platform
