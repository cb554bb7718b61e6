// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/hit_test.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/controls.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/sprite.h"

namespace platform {
namespace {

// The object's position is the centre of its rectangle. Scale may be negative, so the half extents
// take the absolute value: a width of 2 at scale -1.5 gives 1.5 to each side. Points on the edge
// count as inside; depth and rotation take no part.
bool Contains(const GameObject& object, const Vector2& size, const Vector3& point) {
    const Vector3 centre = object.position();
    const Vector3 scale = object.lossyScale();
    const float halfW = std::fabs(size.x * scale.x) * 0.5f;
    const float halfH = std::fabs(size.y * scale.y) * 0.5f;
    return std::fabs(point.x - centre.x) <= halfW && std::fabs(point.y - centre.y) <= halfH;
}

// How far the point lies outside the object's rectangle of that size (0 inside), and whether
// the rectangle grown to at least minTarget each way holds it.
struct Reach {
    float distance = INFINITY;
    bool within = false;
};
Reach ReachOf(const GameObject& object, const Vector2& size, const Vector3& point,
              float minTarget) {
    const Vector3 centre = object.position();
    const Vector3 scale = object.lossyScale();
    const float halfW = std::fabs(size.x * scale.x) * 0.5f;
    const float halfH = std::fabs(size.y * scale.y) * 0.5f;
    const float dx = std::fabs(point.x - centre.x), dy = std::fabs(point.y - centre.y);
    const float outX = std::max(0.f, dx - halfW), outY = std::max(0.f, dy - halfH);
    // Growing never shrinks a large button. With halfW 0.2 and minTarget 1, grownW is 0.5, so a
    // point 0.4 beside the centre is within reach at a distance of 0.2.
    const float grownW = std::max(halfW, minTarget * 0.5f),
                grownH = std::max(halfH, minTarget * 0.5f);
    return {std::hypot(outX, outY), dx <= grownW && dy <= grownH};
}

// A collider whose components all decline presses is passed over, so it does not hide an object
// behind it that takes them.
bool TakesPresses(const GameObject& object) {
    for (const auto& c : object.components())
        if (c->HandlesPointerDown()) return true;
    return false;
}

}  // namespace

Vector3 TablePointUnder(const Camera& camera, const Vector2& screen) {
    return camera.ScreenPointToRay(screen).origin;
}

Hit HitTestAt(const Scene& scene, const Camera& camera, const Vector3& point, float minTarget) {
    Hit control, world;
    float controlZ = INFINITY, worldZ = INFINITY, worldArea = 0;
    struct Near {
        GameObject* object;
        float distance, z;
    };
    std::vector<Near> near;  // buttons whose grown area holds the point
    for (GameObject* object : scene.Objects()) {
        if (!object->activeInHierarchy() || !camera.DrawsLayer(object->layer)) continue;
        const float z = object->position().z;
        if (!camera.InDepthRange(z)) continue;
        // Later objects win ties: they are drawn over earlier ones at the same depth.
        if (const Button* button = object->GetComponent<Button>()) {
            // interactable is not asked here: a button switched off still takes the hit and covers
            // what lies behind it, and PressButton then does nothing.
            if (z <= controlZ && Contains(*object, button->size, point)) {
                control = {Hit::Kind::Button, object};
                controlZ = z;
            } else if (minTarget > 0) {
                // A button behind a control already found also gets here, even with the point
                // inside it. The depth check after the loop drops it again, as controlZ only ever
                // falls.
                const Reach reach = ReachOf(*object, button->size, point, minTarget);
                if (reach.within) near.push_back({object, reach.distance, z});
            }
            continue;
        }
        if (const Image* image = object->GetComponent<Image>();
            image && image->raycastTarget && image->enabled) {
            if (z <= controlZ && Contains(*object, image->size, point)) {
                control = {Hit::Kind::Blocker, object};
                controlZ = z;
            }
            continue;
        }
        const BoxCollider* collider = object->GetComponent<BoxCollider>();
        if (collider && collider->enabled && z <= worldZ && TakesPresses(*object) &&
            Contains(*object, collider->size, point)) {
            world = {Hit::Kind::Object, object};
            worldZ = z;
            const Vector3 scale = object->lossyScale();
            worldArea = std::fabs(collider->size.x * scale.x * collider->size.y * scale.y);
        }
    }
    if (control.kind == Hit::Kind::Button) return control;
    // The nearest of the grown buttons not behind the window the point lies on; among equally
    // near ones the nearer the viewer, then the later made.
    const Near* best = nullptr;
    // With no control under the point controlZ is still infinite, so depth rules out none of the
    // near buttons.
    for (const Near& n : near)
        if (n.z <= controlZ && (!best || n.distance < best->distance ||
                                (n.distance == best->distance && n.z <= best->z)))
            best = &n;
    // orthographicSize is half the view's height, so the view is 2 × size high and, taken as 16:9
    // whatever the real screen, 2 × size × 16/9 wide. Size 5 gives about 178, so a collider of
    // about 44.4 or more counts as a backdrop.
    const float viewArea = 4 * camera.orthographicSize * camera.orthographicSize * 16 / 9;
    // When a blocking image was hit, the world object has lost already and its size does not
    // matter.
    const bool overBackdrop = control.object || !world.object || worldArea >= viewArea / 4;
    if (best && overBackdrop) return {Hit::Kind::Button, best->object};
    return control.object ? control : world;
}

}  // namespace platform
