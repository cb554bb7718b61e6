// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/resize_screen.h"

#include <climits>
#include <cstdio>
#include <string>

#include "game/game.h"
#include "log/debug.h"
#include "platform/camera.h"
#include "platform/runtime.h"

// Keeps a camera's picture at a target aspect ratio by centring its viewport in the window, with a
// second, black camera behind it for the bars left over. Start makes the first fit and creates
// that camera; Update fits again only when the screen size differs from the remembered one. Each
// fit stores the camera's pixel size in the game object, where the static Width and Height read
// it.
int& ResizeScreen::width_() {
    return Game::Current().resizeScreen.width_;
}
int& ResizeScreen::height_() {
    return Game::Current().resizeScreen.height_;
}

int ResizeScreen::Width() {
    return width_();
}
int ResizeScreen::Height() {
    return height_();
}

float ResizeScreen::GetWindowaspect() {
    const platform::Runtime& rt = platform::Runtime::Get();
    return static_cast<float>(rt.screenWidth()) / static_cast<float>(rt.screenHeight());
}

platform::Rect ResizeScreen::GetNewRect(float targetaspect, float windowaspect,
                                        platform::Rect CurrentRect) {
    // Below 1 the window is narrower than the target, so the height shrinks; otherwise the width
    // does. Target 1.6 in a window of 1.2 gives s = 0.75, height 0.75, y 0.125; a window of 2.0
    // gives s = 1.25, width 0.8, x 0.1.
    const float s = windowaspect / targetaspect;
    if (s < 1) {
        CurrentRect.width = 1;
        CurrentRect.height = s;
        CurrentRect.x = 0;
        CurrentRect.y = (1 - s) * 0.5f;
    } else {
        const float w = 1 / s;
        CurrentRect.width = w;
        CurrentRect.height = 1;
        CurrentRect.x = (1 - w) * 0.5f;
        CurrentRect.y = 0;
    }
    return CurrentRect;
}

void ResizeScreen::RefreshRectOfCamera(platform::Camera* camera) {
    if (!camera) return;
    const platform::Runtime& rt = platform::Runtime::Get();
    camera->rect = GetNewRect(GetTargetaspect(), GetWindowaspect(), camera->rect);
    width_() = camera->pixelWidth();
    height_() = camera->pixelHeight();
    Debug::LogWarning("Scaled Width: " + std::to_string(camera->scaledPixelWidth()) +
                      "; Height: " + std::to_string(camera->scaledPixelHeight()) + "; DPI: ???;");
    Debug::LogWarning("Width: " + std::to_string(camera->pixelWidth()) +
                      "; Height: " + std::to_string(camera->pixelHeight()) + "; DPI: ???;");
    char dpi[32];
    std::snprintf(dpi, sizeof dpi, "%g", static_cast<double>(rt.screenDpi()));
    Debug::LogWarning("Screen Width: " + std::to_string(rt.screenWidth()) +
                      "; Height: " + std::to_string(rt.screenHeight()) + "; DPI: " + dpi + ";");
    platform::Runtime::Get().scene().MarkChanged();
}

void ResizeScreen::Start() {
    RefreshRectOfCamera(gameObject()->GetComponent<platform::Camera>());
    // Remembered so that the first Update does not repeat the fit just made.
    fittedScreenWidth_ = platform::Runtime::Get().screenWidth();
    fittedScreenHeight_ = platform::Runtime::Get().screenHeight();
    if (backgroundCam) return;
    platform::GameObject* object = platform::Runtime::Get().scene().CreateObject("BackgroundCam");
    backgroundCam = object->AddComponent<platform::Camera>();
    // The very low depth puts this camera before the others, and the empty culling mask leaves it
    // nothing to draw but the black clear.
    backgroundCam->depth = static_cast<float>(INT_MIN);
    backgroundCam->clearFlags = platform::CameraClear::SolidColor;
    backgroundCam->backgroundColor = {0, 0, 0, 1};
    backgroundCam->cullingMask = 0;
}

void ResizeScreen::Update() {
    const platform::Runtime& rt = platform::Runtime::Get();
    if (rt.screenWidth() == fittedScreenWidth_ && rt.screenHeight() == fittedScreenHeight_) return;
    fittedScreenWidth_ = rt.screenWidth();
    fittedScreenHeight_ = rt.screenHeight();
    RefreshRectOfCamera(gameObject()->GetComponent<platform::Camera>());
}

int PixelsToDpExtension::PixelsToDp(int pixels) {
    // The cast selects the float overload; without it this method would call itself without end.
    return PixelsToDp(static_cast<float>(pixels));
}

int PixelsToDpExtension::PixelsToDp(float pixels) {
    return CalculateDp(pixels, platform::Runtime::Get().screenDpi());
}

int PixelsToDpExtension::CalculateDp(float pixels, float dpi) {
    // Written as a negation so that a NaN dpi gives 0 too, like zero and negative values.
    if (!(dpi > 0)) return 0;
    // The cast drops the fraction; a length of exactly dpi pixels, one inch, comes out as DpiDP.
    return static_cast<int>(pixels / dpi * DpiDP);
}
