// SPDX-License-Identifier: GPL-3.0-or-later
// platform/animations: value animations of objects, advanced with the scaled clock, so a time
// scale of 0 freezes them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace platform {

class GameObject;
class Scene;

enum class Ease { Linear, InOutSine };

class Animations {
  public:
    // Moves the object to target at speed (units per second) after delay seconds. The flight
    // starts from where the object is when the delay ends and lasts distance / speed. A new
    // move of the same object replaces the one it had.
    void MoveTo(GameObject* object, const Vector3& target, float speed, float delay,
                Ease ease = Ease::Linear);
    // Scales the object from its current scale to target and back, endlessly, passSeconds per
    // pass. A new pulse of the same object replaces the one it had.
    void ScalePingPong(GameObject* object, const Vector3& target, float passSeconds);
    // Stops the object's animations where they stand.
    void Stop(const GameObject* object);
    void StopAll();
    // Animations running or waiting for their delay, on all objects.
    int Count() const { return static_cast<int>(running_.size()); }
    int CountOn(const GameObject* object) const;
    // Moves only (running or waiting), without the endless pulses.
    int CountMoving() const;
    // Whether the object has a move running or waiting for its delay.
    bool IsMoving(const GameObject* object) const;

    // How fast moves go: a factor on the speed of each move made from now on, its delay
    // divided by it (2: twice as fast; 0: no motion, a move lands at the next step). Below 0
    // (the start) follows the system: no motion while it asks for reduced motion, else 1.
    void SetMotion(float factor) { motion_ = factor; }
    void SetSystemReducesMotion(bool reduce) { systemReduces_ = reduce; }
    bool SystemReducesMotion() const { return systemReduces_; }
    float MotionFactor() const { return motion_ >= 0 ? motion_ : systemReduces_ ? 0.f : 1.f; }

    // Advances every animation by dt seconds of scaled time; animations of objects that are
    // gone end.
    void Advance(float dt, const Scene& scene);

  private:
    enum class Kind { Move, ScalePingPong };
    struct Running {
        Kind kind;
        std::uint64_t object;
        Vector3 from, to;
        float delay = 0;
        float duration = 0;  // of the move, or of one pass of the pulse
        float elapsed = 0;
        bool begun = false;
        Ease ease = Ease::Linear;
    };
    void Replace(Running running);
    std::vector<Running> running_;
    float motion_ = -1;  // the factor chosen; below 0: none chosen, the system's
    bool systemReduces_ = false;
};

}  // namespace platform
