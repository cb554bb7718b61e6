// SPDX-License-Identifier: GPL-3.0-or-later
// platform/hit_test: which object the pointer presses. One copy, used by every backend.
#pragma once

#include <vector>

#include "platform/math.h"

namespace platform {

class Camera;
class GameObject;
class Scene;

struct Hit {
    enum class Kind { None, Button, Blocker, Object } kind = Kind::None;
    GameObject* object = nullptr;
};

// The controls of windows come first: the nearest button or raycast-target image under the
// point. Otherwise the nearest object with an enabled BoxCollider and a component that takes
// presses. Only objects the camera sees count (in front of its near plane, on a drawn layer);
// among equally near objects the one made later wins, as it is drawn on top.
Hit HitTestAt(const Scene& scene, const Camera& camera, const Vector3& tablePoint);

// The table point under a screen point for the camera (its near plane).
Vector3 TablePointUnder(const Camera& camera, const Vector2& screen);

}  // namespace platform
