// SPDX-License-Identifier: GPL-3.0-or-later
// platform/camera: an orthographic camera looking along +z.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

enum class CameraClear { SolidColor, Depth, Nothing };

class Camera : public Component {
  public:
    Rect rect;        // normalised viewport, (0, 0) at the lower left of the screen
    float depth = 0;  // drawing order: lower depths draw first
    CameraClear clearFlags = CameraClear::SolidColor;
    Color backgroundColor{0, 0, 0, 1};
    std::uint32_t cullingMask = 0xFFFFFFFFu;  // layers drawn: bit n for layer n
    float orthographicSize = 3.6f;            // half the height of the view in table units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool isMain = false;  // the table camera used for rays and hit tests

    // The viewport in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    // The same after dynamic resolution scaling (which this runtime does not do).
    int scaledPixelWidth() const { return pixelWidth(); }
    int scaledPixelHeight() const { return pixelHeight(); }
    // Half the width of the view in table units.
    float HalfWidth() const;

    // The ray through a screen point (pixels, origin at the lower left): its origin is the
    // point of the near plane under the screen point.
    Ray ScreenPointToRay(const Vector2& screenPoint) const;
    // The screen point (pixels, origin at the lower left) where a table point is seen.
    Vector2 WorldToScreenPoint(const Vector3& world) const;
    // Whether a depth lies between the near and far planes.
    bool InDepthRange(float z) const;
    // Whether the camera draws this layer.
    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u;
    }
};

}  // namespace platform
