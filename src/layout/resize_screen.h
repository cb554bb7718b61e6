// SPDX-License-Identifier: GPL-3.0-or-later
// layout/resize_screen: fits the table camera to the largest centred 16:9 rectangle of the
// screen and paints the rest black with a second camera behind it.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace platform {
class Camera;
}

class ResizeScreen : public platform::Component {
  public:
    platform::Camera* backgroundCam = nullptr;

    static float GetTargetaspect() { return 16.f / 9.f; }
    static float GetWindowaspect();
    static platform::Rect GetNewRect(float targetaspect, float windowaspect,
                                     platform::Rect CurrentRect);
    static void RefreshRectOfCamera(platform::Camera* camera);
    // Viewport size in pixels after the last fit; 0 before the camera object started.
    static int Width();
    static int Height();

    void Start() override;
    // The desktop window can change size (a phone's screen does not): refit when it does.
    void Update() override;

  private:
    static int& width_();
    static int& height_();
    int fittedScreenWidth_ = 0;
    int fittedScreenHeight_ = 0;
};

// Pixels to density-independent units: pixels / dpi * 160, truncated.
class PixelsToDpExtension {
  public:
    static constexpr float DpiDP = 160;
    static int PixelsToDp(int pixels);
    static int PixelsToDp(float pixels);
    static int CalculateDp(float pixels, float dpi);
};
