// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/animations.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/scene.h"

namespace platform {
namespace {

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}

// The cosine turns t into half a wave: 0 stays 0, 0.5 stays 0.5 and 1 stays 1, but the slope is
// zero at both ends, so motion starts and stops gently.
float Eased(Ease ease, float t) {
    if (ease == Ease::InOutSine) return 0.5f - 0.5f * std::cos(t * 3.14159265f);
    return t;
}

}  // namespace

void Animations::Replace(Running running) {
    // Both object and kind must match, so a move and a pulse of one object can run side by side,
    // while a second of the same kind drops the first.
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [&](const Running& r) {
                                      return r.object == running.object && r.kind == running.kind;
                                  }),
                   running_.end());
    running_.push_back(running);
}

void Animations::MoveTo(GameObject* object, const Vector3& target, float speed, float delay,
                        Ease ease) {
    if (!object) return;
    // The object is held by id, not by pointer, so that Advance can notice when it is gone. The
    // start point stays empty until the flight begins.
    Running r{Kind::Move, object->id(), {}, target};
    const float factor = MotionFactor();
    // A delay of 1 s at factor 2 becomes 0.5 s. Factor 0 is kept out of the division and means no
    // delay.
    r.delay = factor > 0 ? std::max(0.f, delay) / factor : 0;
    // Turned into seconds when the flight begins and the distance is known (0: at once).
    r.duration = factor > 0 ? speed * factor : 0;
    r.ease = ease;
    Replace(r);
}

void Animations::ScalePingPong(GameObject* object, const Vector3& target, float passSeconds) {
    if (!object) return;
    Running r{Kind::ScalePingPong, object->id(), object->localScale(), target};
    // Advance divides by this duration, so it must stay above zero.
    r.duration = std::max(passSeconds, 1e-4f);
    r.begun = true;
    r.ease = Ease::InOutSine;
    Replace(r);
}

void Animations::Stop(const GameObject* object) {
    if (!object) return;
    const std::uint64_t id = object->id();
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [&](const Running& r) { return r.object == id; }),
                   running_.end());
}

void Animations::StopAll() {
    running_.clear();
}

// At most 2, since Replace keeps one entry per kind for an object.
int Animations::CountOn(const GameObject* object) const {
    if (!object) return 0;
    return static_cast<int>(std::count_if(running_.begin(), running_.end(), [&](const Running& r) {
        return r.object == object->id();
    }));
}

int Animations::CountMoving() const {
    return static_cast<int>(std::count_if(running_.begin(), running_.end(),
                                          [](const Running& r) { return r.kind == Kind::Move; }));
}

bool Animations::IsMoving(const GameObject* object) const {
    if (!object) return false;
    return std::any_of(running_.begin(), running_.end(), [&](const Running& r) {
        return r.kind == Kind::Move && r.object == object->id();
    });
}

void Animations::Advance(float dt, const Scene& scene) {
    if (dt < 0) dt = 0;
    // Work on a copy: moving an object never starts or stops animations, but keep it safe.
    std::vector<Running> still;
    still.reserve(running_.size());
    // Each r is a copy: its changes last only if it is pushed to still, and skipping that ends the
    // animation.
    for (Running r : running_) {
        GameObject* object = scene.FindById(r.object);
        if (!object) continue;
        r.elapsed += dt;
        if (r.kind == Kind::Move) {
            if (r.elapsed < r.delay) {
                still.push_back(r);
                continue;
            }
            if (!r.begun) {
                r.begun = true;
                r.from = object->position();
                // Until here duration held the speed: 6 units at speed 3 become 2 s.
                const float speed = r.duration;
                const float distance = Vector3::Distance(r.from, r.to);
                r.duration = speed > 0 ? distance / speed : 0;
            }
            // Time beyond the delay already counts: elapsed 0.6, delay 0.5 and duration 2 give t =
            // 0.05. A zero duration lands at once.
            const float t = r.duration > 0 ? (r.elapsed - r.delay) / r.duration : 1;
            if (t >= 1) {
                object->SetPosition(r.to);
                continue;  // arrived
            }
            object->SetPosition(Lerp(r.from, r.to, Eased(r.ease, t)));
            still.push_back(r);
        } else {
            // With 2 s a pass, elapsed 2.5 gives passes 1.25: pass 1 is odd, so it returns, and t
            // is eased from 1 - 0.25 = 0.75.
            const float passes = r.elapsed / r.duration;
            const float within = passes - std::floor(passes);
            const bool returning = static_cast<long long>(std::floor(passes)) % 2 == 1;
            const float t = Eased(r.ease, returning ? 1 - within : within);
            object->SetLocalScale(Lerp(r.from, r.to, t));
            still.push_back(r);
        }
    }
    running_ = std::move(still);
}

}  // namespace platform
