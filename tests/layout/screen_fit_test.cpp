// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "game/controller/general.h"
#include "layout/display_size_label.h"
#include "layout/resize_screen.h"
#include "platform/camera.h"
#include "platform/controls.h"
#include "support/headless_fixture.h"

// Checks how the picture is kept at 16:9 in a window of another shape, and how sizes in pixels
// turn into banner sizes and a diagnostic text. GetNewRect is tested as plain arithmetic: a window
// that is too wide loses width (1.7778 / 2.1667 = 0.8205, half of the rest on each side), one that
// is too tall loses height. The fixture tests then add ResizeScreen to the camera and let a
// backend step apply it, so the screen size has to be set before the step.
TEST(ScreenFit, rectangles) {
    struct Case {
        int w, h;
        platform::Rect expected;
    };
    const Case cases[] = {
        {1920, 1080, {0, 0, 1, 1}},
        {2340, 1080, {0.0897f, 0, 0.8205f, 1}},
        {2048, 1536, {0, 0.125f, 1, 0.75f}},
        {1024, 768, {0, 0.125f, 1, 0.75f}},
        {1950, 900, {0.0897f, 0, 0.8205f, 1}},  // 19.5:9
    };
    for (const Case& c : cases) {
        // The last argument holds values that appear in no expected result: the new rectangle
        // depends on the two aspect ratios alone.
        const platform::Rect r =
            ResizeScreen::GetNewRect(16.f / 9.f, static_cast<float>(c.w) / static_cast<float>(c.h),
                                     {0.3f, 0.3f, 0.2f, 0.2f});
        EXPECT_NEAR(r.x, c.expected.x, 1e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.y, c.expected.y, 1e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.width, c.expected.width, 1e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.height, c.expected.height, 1e-4f) << c.w << "x" << c.h;
    }
}

class ScreenFitTest : public HeadlessTest {};

TEST_F(ScreenFitTest, startOfTheCamera_fitsIt_recordsTheSize_andAddsOneBlackCamera) {
    runtime().SetScreen(2340, 1080, 400);
    auto* fit = camera->gameObject()->AddComponent<ResizeScreen>();
    backend->Step();
    EXPECT_EQ(ResizeScreen::Height(), 1080);
    // The fitted width, not the window's: 0.8205 of 2340 is 1920.
    EXPECT_EQ(ResizeScreen::Width(), 1920);
    ASSERT_NE(fit->backgroundCam, nullptr);
    EXPECT_EQ(fit->backgroundCam->gameObject()->name(), "BackgroundCam");
    // The lowest 32-bit integer as a depth puts this camera behind the others. With an empty
    // culling mask it shows no object, only its black over the full window, which is what fills
    // the bars.
    EXPECT_EQ(fit->backgroundCam->depth, -2147483648.f);
    EXPECT_EQ(fit->backgroundCam->cullingMask, 0u);
    EXPECT_EQ(fit->backgroundCam->backgroundColor, (platform::Color{0, 0, 0, 1}));
    EXPECT_EQ(fit->backgroundCam->rect, (platform::Rect{0, 0, 1, 1}));
    // A window that changes size is fitted again.
    runtime().SetScreen(1024, 768, 96);
    backend->Step();
    EXPECT_EQ(ResizeScreen::Width(), 1024);
    // Three quarters of the window's 768, as 1024 wide at 16:9 allows.
    EXPECT_EQ(ResizeScreen::Height(), 576);
}

TEST_F(ScreenFitTest, aBackgroundCameraOfTheScene_isNotDuplicated) {
    platform::GameObject* existing = scene().CreateObject("Bars");
    auto* bars = existing->AddComponent<platform::Camera>();
    auto* fit = camera->gameObject()->AddComponent<ResizeScreen>();
    // Set before the first step, when the component would otherwise make a camera of its own.
    fit->backgroundCam = bars;
    backend->Step();
    EXPECT_EQ(scene().Find("BackgroundCam"), nullptr);
}

TEST_F(ScreenFitTest, pixelsToDp_andBannerSizes) {
    runtime().SetScreen(1920, 1080, 320);
    // Density 160 is the base: 320 * 160 / 320 = 160.
    EXPECT_EQ(PixelsToDpExtension::PixelsToDp(320), 160);
    // Zero as the second argument gives 0 instead of a failed division.
    EXPECT_EQ(PixelsToDpExtension::CalculateDp(100, 0), 0);
    General controller;
    runtime().SetScreen(1920, 1080, 480);
    platform::AdSize size = controller.GetBannerSizeNewCalculationAlgorithm(1920, 1080);
    // 1920 x 1080 at density 480 is 640 x 360 dp; 45 % of the width is 288 and 15 % of the height
    // is 54.
    EXPECT_EQ(size.width, 288);
    EXPECT_EQ(size.height, 54);
    EXPECT_FALSE(size.autoSize);
    runtime().SetScreen(800, 450, 160);
    size = controller.GetBannerSizeNewCalculationAlgorithm(800, 450);
    EXPECT_EQ(size.width, 360);
    // 15 % of 450 is 67.5, and the fraction is dropped.
    EXPECT_EQ(size.height, 67);
}

TEST_F(ScreenFitTest, displaySizeLabel_showsTheSizeTwice) {
    runtime().SetScreen(1920, 1080, 160);
    EXPECT_EQ(test::DisplaySize(), "H:1080 W:1920 proporion:1");
    platform::GameObject* o = scene().CreateObject("Diagnostics");
    o->AddComponent<platform::TextLabel>();
    scene().AwakeHierarchy(o);
    // Added to an object that is already awake, the component fills the label at once, without a
    // backend step.
    o->AddComponent<test>();
    EXPECT_EQ(o->GetComponent<platform::TextLabel>()->text,
              "H:1080 W:1920 proporion:1H:1080 W:1920 proporion:1");
}
