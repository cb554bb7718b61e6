// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/hit_test.h"

#include <cmath>

#include "platform/camera.h"
#include "platform/controls.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/sprite.h"

namespace platform {
namespace {

// Finds what a press lands on in one pass over the scene, keeping the nearest control and the
// nearest pressable world object apart, each with its depth; a smaller z is nearer. An object's
// area is an upright box centred on its world position, edges included.
bool Contains(const GameObject& object, const Vector2& size, const Vector3& point) {
    const Vector3 centre = object.position();
    const Vector3 scale = object.lossyScale();
    // The absolute value keeps mirrored objects pressable: width 2 at scale -3 gives a half width
    // of 3, not -3, which no point could match.
    const float halfW = std::fabs(size.x * scale.x) * 0.5f;
    const float halfH = std::fabs(size.y * scale.y) * 0.5f;
    return std::fabs(point.x - centre.x) <= halfW && std::fabs(point.y - centre.y) <= halfH;
}

bool TakesPresses(const GameObject& object) {
    for (const auto& c : object.components())
        if (c->HandlesPointerDown()) return true;
    return false;
}

}  // namespace

Vector3 TablePointUnder(const Camera& camera, const Vector2& screen) {
    return camera.ScreenPointToRay(screen).origin;
}

Hit HitTestAt(const Scene& scene, const Camera& camera, const Vector3& point) {
    Hit control, world;
    float controlZ = INFINITY, worldZ = INFINITY;
    for (GameObject* object : scene.Objects()) {
        if (!object->activeInHierarchy() || !camera.DrawsLayer(object->layer)) continue;
        const float z = object->position().z;
        if (!camera.InDepthRange(z)) continue;
        // Later objects win ties: they are drawn over earlier ones at the same depth.
        if (const Button* button = object->GetComponent<Button>()) {
            if (z <= controlZ && Contains(*object, button->size, point)) {
                control = {Hit::Kind::Button, object};
                controlZ = z;
            }
            // A button is judged by its own size alone; when the point misses it, its image and
            // collider are not tried.
            continue;
        }
        // An image that is disabled or no raycast target does not block, and its object can still
        // be hit through a collider.
        if (const Image* image = object->GetComponent<Image>();
            image && image->raycastTarget && image->enabled) {
            if (z <= controlZ && Contains(*object, image->size, point)) {
                control = {Hit::Kind::Blocker, object};
                controlZ = z;
            }
            continue;
        }
        const BoxCollider* collider = object->GetComponent<BoxCollider>();
        // A collider whose object has no component taking presses is passed over, so it does not
        // shield what lies behind it.
        if (collider && collider->enabled && z <= worldZ && TakesPresses(*object) &&
            Contains(*object, collider->size, point)) {
            world = {Hit::Kind::Object, object};
            worldZ = z;
        }
    }
    // Depth is not compared between the two: a control at z 5 beats an object at z 1.
    return control.object ? control : world;
}

}  // namespace platform
