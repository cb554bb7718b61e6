// SPDX-License-Identifier: GPL-3.0-or-later
// The banner advertisement: created once at start-up, sized from the table viewport, shown
// during play and hidden on the menus.
#include <exception>

#include "game/controller/general.h"
#include "layout/resize_screen.h"
#include "log/debug.h"
#include "platform/runtime.h"

#ifndef SPIDER_BANNER_UNIT_ID
// Creates the advertisement view and switches it on and off. RequestBanner takes the unit from
// BannerUnitId and the size from the screen's pixels, and keeps the new view in Banner().
// ShowBanner and HideBanner act on that shared view and do nothing while it is null.
#define SPIDER_BANNER_UNIT_ID "spider-patience-banner"
#endif

namespace {
// The unit that serves test banners; never counts as a real impression.
constexpr const char* TestBannerUnitId = "test-banner-unit";
}  // namespace

std::string General::BannerUnitId() {
    return TestMode() ? TestBannerUnitId : SPIDER_BANNER_UNIT_ID;
}

platform::AdSize General::GetBannerSizeNewCalculationAlgorithm(float screenWidth,
                                                               float screenHeight) {
    const int widthDp = PixelsToDpExtension::PixelsToDp(screenWidth);
    const int heightDp = PixelsToDpExtension::PixelsToDp(screenHeight);
    platform::AdSize size;
    // The shares are fractions, and the cast drops what is left after the point: 1280 x 720 dp
    // with shares of 0.45 and 0.15 gives 576 x 108.
    size.width = static_cast<int>(static_cast<float>(widthDp) * BannerWidthInPercent);
    size.height = static_cast<int>(static_cast<float>(heightDp) * BannerHeightInPercent);
    size.autoSize = false;
    return size;
}

void General::RequestBanner() {
    Debug::Log("RequestBanner");
    const std::string unitId = BannerUnitId();
    const platform::AdSize size = GetBannerSizeNewCalculationAlgorithm(
        static_cast<float>(ResizeScreen::Width()), static_cast<float>(ResizeScreen::Height()));
    // A failing service must not stop the caller, so the exception ends here in the log. If the
    // creation itself throws, the assignment does not take place and Banner() keeps what it held.
    try {
        Banner() = platform::Runtime::Get().banner().CreateBannerView(unitId, size,
                                                                      platform::AdPosition::Top);
        const platform::AdRequest request = platform::AdRequest::Builder().Build();
        if (Banner()) Banner()->LoadAd(request);
    } catch (const std::exception& failure) {
        Debug::LogError(failure.what());
    }
    Debug::Log("RequestBanner end of");
}

void General::ShowBanner() {
    if (Banner()) Banner()->Show();
}

void General::HideBanner() {
    if (Banner()) Banner()->Hide();
}
