// SPDX-License-Identifier: GPL-3.0-or-later
#include "ads/banner_strip.h"

#include "game/controller/general.h"
#include "game/game.h"
#include "platform/banner.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/sprite.h"

// Draws a placeholder where the banner lies. Start builds the strip hidden, with the size and
// centre worked out in table units, and Update then shows or hides it to follow the local banner
// view. The strip's handle and the placeholder switch live in the current Game, so a Game must
// exist before they are read.
platform::ObjectHandle& BannerStrip::strip_() {
    return Game::Current().bannerStrip.strip_;
}
bool& BannerStrip::DrawPlaceholder() {
    return Game::Current().bannerStrip.DrawPlaceholder;
}

namespace {
constexpr float TableWidth = 12.8f, TableHeight = 7.2f;
}

platform::Vector2 BannerStrip::Size() {
    return {TableWidth * General::BannerWidthInPercent,
            TableHeight * General::BannerHeightInPercent};
}

platform::Vector3 BannerStrip::Centre() {
    // The strip's top edge meets the table's: with a height share of 0.15 it is 1.08 high, so y is
    // 3.6 - 0.54 = 3.06.
    return {0, TableHeight / 2 - Size().y / 2, Depth};
}

platform::GameObject* BannerStrip::Strip() {
    return strip_().get();
}

void BannerStrip::Start() {
    platform::GameObject* strip = platform::Runtime::Get().scene().CreateObject("BannerStrip");
    auto* sprite = strip->AddComponent<platform::SpriteRenderer>();
    sprite->sprite = "banner";
    sprite->size = Size();
    strip->SetPosition(Centre());
    strip->SetActive(false);
    strip_() = strip;
}

void BannerStrip::Update() {
    platform::GameObject* strip = strip_().get();
    if (!strip) return;
    // Only the local service needs it; a real one draws its own banner over the window.
    const auto* local =
        dynamic_cast<const platform::LocalBannerService::LocalBannerView*>(General::Banner());
    const bool visible = DrawPlaceholder() && local && local->visible;
    if (strip->activeSelf() != visible) strip->SetActive(visible);
}
