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
//
// With minTarget above 0 (table units; a touch screen's finger), a button smaller than that
// reacts within minTarget × minTarget around its centre: a point no button covers goes to the
// button whose own rectangle is nearest, among those whose enlarged area holds it, so that
// neighbours share the space between them. An enlarged area never reaches under a control in
// front of the button, nor takes a press from a world object other than a backdrop (one whose
// collider covers a quarter of the view or more, such as the table's surface).
Hit HitTestAt(const Scene& scene, const Camera& camera, const Vector3& tablePoint,
              float minTarget = 0);

// The table point under a screen point for the camera (its near plane).
Vector3 TablePointUnder(const Camera& camera, const Vector2& screen);

}  // namespace platform
