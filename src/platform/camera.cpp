// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/camera.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/runtime.h"

namespace platform {

// Converts between screen pixels and table points for an orthographic view. The viewport is the
// rect's share of the runtime's current screen size, rounded to whole pixels, and HalfWidth takes
// the aspect from it. Both conversions use that half width, orthographicSize and the owning
// object's position, so in x and y each undoes the other.
int Camera::pixelWidth() const {
    return static_cast<int>(
        std::lround(rect.width * static_cast<float>(Runtime::Get().screenWidth())));
}

int Camera::pixelHeight() const {
    return static_cast<int>(
        std::lround(rect.height * static_cast<float>(Runtime::Get().screenHeight())));
}

float Camera::HalfWidth() const {
    const int h = pixelHeight();
    // A viewport without height has no aspect; 16:9 stands in and avoids dividing by zero.
    const float aspect =
        h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 16.f / 9.f;
    return orthographicSize * aspect;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    const Runtime& rt = Runtime::Get();
    const float left = rect.x * static_cast<float>(rt.screenWidth());
    const float bottom = rect.y * static_cast<float>(rt.screenHeight());
    const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    // u and v run from 0 to 1 across the viewport; an empty one yields its middle.
    const float u = w > 0 ? (screen.x - left) / w : 0.5f;
    const float v = h > 0 ? (screen.y - bottom) / h : 0.5f;
    const Vector3 eye = gameObject() ? gameObject()->position() : Vector3();
    const float halfW = HalfWidth();
    Ray ray;
    // Maps 0..1 to -1..1 around the eye: u = 0.75 lands half of halfW to the right.
    ray.origin = {eye.x + (u * 2 - 1) * halfW, eye.y + (v * 2 - 1) * orthographicSize,
                  eye.z + nearClipPlane};
    ray.direction = {0, 0, 1};
    return ray;
}

Vector2 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Runtime& rt = Runtime::Get();
    const Vector3 eye = gameObject() ? gameObject()->position() : Vector3();
    const float u = ((world.x - eye.x) / HalfWidth() + 1) * 0.5f;
    const float v = ((world.y - eye.y) / orthographicSize + 1) * 0.5f;
    return {rect.x * static_cast<float>(rt.screenWidth()) + u * static_cast<float>(pixelWidth()),
            rect.y * static_cast<float>(rt.screenHeight()) + v * static_cast<float>(pixelHeight())};
}

bool Camera::InDepthRange(float z) const {
    const float eyeZ = gameObject() ? gameObject()->position().z : 0;
    const float d = z - eyeZ;
    // Both planes count as inside: with the eye at z = -10 and near 0.3, depths start at -9.7.
    return d >= nearClipPlane && d <= farClipPlane;
}

}  // namespace platform
