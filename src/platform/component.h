// SPDX-License-Identifier: GPL-3.0-or-later
// platform/component: behaviour attached to a scene object, with the hooks the runtime calls.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace platform {

class GameObject;

// A condition a routine waits on; the runtime polls it once per frame.
class WaitCondition {
  public:
    virtual ~WaitCondition() = default;
    // True while the routine must go on waiting.
    virtual bool KeepWaiting() = 0;
};

class Component {
  public:
    virtual ~Component() {
        if (!started_) --unstarted_;
    }
    Component() { ++unstarted_; }
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return owner_; }

    // Hooks, in the order the runtime calls them. Awake runs once when the object is created
    // (for a loaded scene: after every object of the scene exists); Start runs once before the
    // first Update; Update once per frame while the object is active.
    virtual void Awake() {}
    virtual void Start() {}
    // (This one marks the component as having no Update of its own, so that the frames
    // after its first leave it out.)
    virtual void Update() { updates_ = false; }
    // The pointer was pressed on this object (it needs a BoxCollider to be hit).
    virtual void OnPointerDown() {}
    // Tells the hit test that this component takes presses.
    virtual bool HandlesPointerDown() const { return false; }
    // The application was sent to the background (true) or came back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The application is ending.
    virtual void OnApplicationQuit() {}

    // Runs resume between frames once wait no longer keeps waiting. The routine is dropped
    // when this component's object is destroyed first.
    void StartRoutine(std::unique_ptr<WaitCondition> wait, std::function<void()> resume);

  private:
    friend class GameObject;
    friend class Runtime;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool updates_ = true;  // false: its Update is the one above, which does nothing
    // Components of the process not started yet: while none are, the runtime need not look
    // for them every frame.
    static inline std::size_t unstarted_ = 0;
};

}  // namespace platform
