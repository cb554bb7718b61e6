// SPDX-License-Identifier: GPL-3.0-or-later
// The display list built headless: what a dealt table and a window give every front end to draw,
// in which order, at which pixels, and how buttons show their state.
#include "platform/display_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "platform/camera.h"
#include "platform/controls.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "support/game_fixture.h"
#include "support/headless_fixture.h"
#include "ui/windows_menager.h"

namespace {

using platform::DisplayItem;
using platform::DisplayItemKind;
using platform::DisplayList;
using platform::PixelRect;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr float kPxPerUnit = kHeight / 7.2f;  // the table camera shows 7.2 units high

// Where the main camera shows an object's centre, in pixels from the output's top left.
platform::Vector2 PixelCentre(const platform::GameObject& object) {
    const platform::Vector2 s =
        platform::Runtime::Get().MainCamera()->WorldToScreenPoint(object.position());
    return {s.x, static_cast<float>(kHeight) - s.y};
}

bool CentredOn(const PixelRect& r, const platform::Vector2& centre) {
    return std::fabs(static_cast<float>(r.x) + static_cast<float>(r.w) / 2 - centre.x) <= 1 &&
           std::fabs(static_cast<float>(r.y) + static_cast<float>(r.h) / 2 - centre.y) <= 1;
}

// The index of the item of that kind and name centred on the object; -1 when there is none.
int IndexOf(const DisplayList& list, DisplayItemKind kind, const std::string& name,
            const platform::GameObject& object) {
    const platform::Vector2 centre = PixelCentre(object);
    for (size_t i = 0; i < list.items.size(); ++i) {
        const DisplayItem& item = list.items[i];
        if (item.kind == kind && item.name == name && CentredOn(item.rect, centre))
            return static_cast<int>(i);
    }
    return -1;
}

int Pixels(float units) {
    return static_cast<int>(std::lround(units * kPxPerUnit));
}

}  // namespace

class DisplayListTest : public GameTest {};

TEST_F(DisplayListTest, aDealtTableAndAWindow_listBackdropClearsCardsAndWindow_farToNear) {
    NewGame(2);
    WindowsMenager::OpenPauseWindow();
    backend->Settle();
    const DisplayList list = platform::BuildDisplayList(platform::Runtime::Get(), kWidth, kHeight);
    ASSERT_FALSE(list.items.empty());
    EXPECT_EQ(list.width, kWidth);
    EXPECT_EQ(list.height, kHeight);

    // The black behind everything first, then each camera's clear before what it shows.
    const DisplayItem& backdrop = list.items[0];
    EXPECT_EQ(backdrop.kind, DisplayItemKind::Fill);
    EXPECT_EQ(backdrop.view, -1);
    EXPECT_EQ(backdrop.rect, (PixelRect{0, 0, kWidth, kHeight}));
    EXPECT_EQ(backdrop.r + backdrop.g + backdrop.b, 0);
    ASSERT_EQ(list.views.size(), platform::Runtime::Get().Cameras().size());
    int lastView = -1;
    for (size_t i = 1; i < list.items.size(); ++i) {
        const DisplayItem& item = list.items[i];
        ASSERT_GE(item.view, lastView) << "item " << i << " of an earlier camera";
        const platform::DisplayView& view = list.views[static_cast<size_t>(item.view)];
        if (item.view != lastView) {
            // A camera's items open with its clear when it clears.
            EXPECT_EQ(item.kind == DisplayItemKind::Fill, view.clears) << "item " << i;
            lastView = item.view;
        } else {
            // Within a camera: far to near, and at equal depth in the order they were made.
            const DisplayItem& before = list.items[i - 1];
            if (before.kind != DisplayItemKind::Fill) {
                EXPECT_TRUE(before.z > item.z || (before.z == item.z && before.order < item.order))
                    << "item " << i << " (" << item.name << ") is farther than the one before";
            }
        }
        EXPECT_EQ(item.clip, view.viewport);
        EXPECT_FALSE(platform::Intersection(item.rect, item.clip).empty()) << item.name;
        if (item.kind != DisplayItemKind::Fill) {
            EXPECT_FALSE(item.cacheKey.empty()) << item.name;
        }
    }
    // The 16:9 table camera fills the 16:9 output.
    const platform::DisplayView& table = list.views.back();
    EXPECT_EQ(table.viewport, (PixelRect{0, 0, kWidth, kHeight}));
    EXPECT_FLOAT_EQ(table.pxPerUnit, kPxPerUnit);

    // Every card on the table, at whole pixels of its own size around its place, each column
    // drawn bottom card first; and the window in front of all of them.
    const platform::GameObject* window = WindowsMenager::_ActiveWindow().get();
    ASSERT_NE(window, nullptr);
    const int panel = IndexOf(list, DisplayItemKind::Sprite, "panel", *window);
    ASSERT_GE(panel, 0);
    EXPECT_EQ(list.items[static_cast<size_t>(panel)].rect.w, Pixels(10.4f));  // the pause window
    EXPECT_EQ(list.items[static_cast<size_t>(panel)].rect.h, Pixels(7.0f));
    int cards = 0;
    for (int c = 0; c < 10; ++c) {
        int below = -1;
        for (PlayingCard* card = General::Board()[c]->BottomCard(); card; card = card->next) {
            const platform::GameObject* object = card->ActiveObject.get();
            ASSERT_NE(object, nullptr);
            const auto* sprite = object->GetComponent<platform::SpriteRenderer>();
            const int index = IndexOf(list, DisplayItemKind::Sprite, sprite->sprite, *object);
            ASSERT_GE(index, 0) << "card " << card->ID() << " (" << sprite->sprite << ")";
            const DisplayItem& item = list.items[static_cast<size_t>(index)];
            EXPECT_EQ(item.rect.w, Pixels(sprite->size.x)) << card->ID();
            EXPECT_EQ(item.rect.h, Pixels(sprite->size.y)) << card->ID();
            EXPECT_GT(index, below) << "card " << card->ID() << " under the card below it";
            EXPECT_LT(index, panel) << "card " << card->ID() << " over the window";
            below = index;
            ++cards;
        }
    }
    EXPECT_EQ(cards, 54);

    // The window's title: a text in its box, at the font's pixel size, nearer than the panel.
    const platform::GameObject* title =
        const_cast<platform::GameObject*>(window)->FindInHierarchy("Title");
    ASSERT_NE(title, nullptr);
    const int titleIndex = IndexOf(list, DisplayItemKind::Text, "Paused", *title);
    ASSERT_GE(titleIndex, 0);
    const DisplayItem& text = list.items[static_cast<size_t>(titleIndex)];
    EXPECT_GT(titleIndex, panel);
    EXPECT_TRUE(text.text.bold);
    EXPECT_NEAR(text.text.pixelSize, 0.42f * kPxPerUnit, 0.01f);
    EXPECT_EQ(text.rect.w, static_cast<int>(std::ceil(5.4f * kPxPerUnit)));
    EXPECT_EQ(text.rect.h, static_cast<int>(std::ceil(0.7f * kPxPerUnit)));
    EXPECT_EQ(text.alpha, 255);
}

TEST_F(DisplayListTest, theSameScene_givesTheSameList_andAMovedCardChangesOnlyItsItem) {
    NewGame(1);
    const platform::Runtime& rt = platform::Runtime::Get();
    const DisplayList first = platform::BuildDisplayList(rt, kWidth, kHeight);
    DisplayList again;
    platform::BuildDisplayList(rt, kWidth, kHeight, again);
    ASSERT_EQ(first.items.size(), again.items.size());
    for (size_t i = 0; i < first.items.size(); ++i) {
        EXPECT_EQ(first.items[i].key, again.items[i].key);
        EXPECT_EQ(first.items[i].rect, again.items[i].rect);
        EXPECT_EQ(first.items[i].cacheKey, again.items[i].cacheKey);
    }
    // Built into the same list again, its storage reused, it gives the same items.
    PlayingCard* top = General::Board()[0];
    platform::GameObject* object = top->ActiveObject.get();
    object->SetPosition(object->position() + platform::Vector3{0.5f, 0, 0});
    platform::BuildDisplayList(rt, kWidth, kHeight, again);
    ASSERT_EQ(first.items.size(), again.items.size());
    int moved = 0;
    for (size_t i = 0; i < first.items.size(); ++i) {
        EXPECT_EQ(first.items[i].key, again.items[i].key);
        if (!(first.items[i].rect == again.items[i].rect)) {
            ++moved;
            EXPECT_EQ(again.items[i].rect.x - first.items[i].rect.x, Pixels(0.5f));
        }
    }
    EXPECT_EQ(moved, 1);
}

// A button's image and text under the states a player sees.
class DisplayListButtonTest : public HeadlessTest {};

TEST_F(DisplayListButtonTest, buttonLooks_outOfUsePressedAndChosen) {
    struct Case {
        const char* sprite;
        bool interactable, pressed;
        const char* shownSprite;
        int tint, imageAlpha, textAlpha;
    };
    const Case cases[] = {
        {"button", true, false, "button", 255, 255, 255},
        {"button", true, true, "button", 198, 255, 255},             // held down: darker
        {"button", false, false, "button", 158, 204, 150},           // out of use: dark, faded
        {"choice", false, false, "choice:selected", 255, 255, 150},  // the chosen choice
        {"choice", true, false, "choice", 255, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sprite) + (c.interactable ? " usable" : " out of use") +
                     (c.pressed ? " pressed" : ""));
        platform::GameObject* object = scene().CreateObject("Button");
        object->SetPosition({1, -1, 0});
        auto* image = object->AddComponent<platform::Image>();
        image->sprite = c.sprite;
        image->size = {2, 0.5f};
        auto* button = object->AddComponent<platform::Button>();
        button->size = image->size;
        button->interactable = c.interactable;
        auto* label = object->AddComponent<platform::TextLabel>();
        label->text = "Go";
        if (c.pressed) backend->PressAtTable(1, -1);
        const DisplayList list = platform::BuildDisplayList(runtime(), kWidth, kHeight);
        if (c.pressed) backend->Release();
        scene().Destroy(object);
        backend->Step();

        const DisplayItem* shownImage = nullptr;
        const DisplayItem* shownText = nullptr;
        for (const DisplayItem& item : list.items) {
            if (item.kind == DisplayItemKind::Sprite) shownImage = &item;
            if (item.kind == DisplayItemKind::Text) shownText = &item;
        }
        ASSERT_NE(shownImage, nullptr);
        ASSERT_NE(shownText, nullptr);
        EXPECT_EQ(shownImage->name, c.shownSprite);
        EXPECT_EQ(shownImage->r, c.tint);
        EXPECT_EQ(shownImage->g, c.tint);
        EXPECT_EQ(shownImage->alpha, c.imageAlpha);
        EXPECT_EQ(shownText->alpha, c.textAlpha);
        // The image at (1, -1) on the 1920 x 1080 table: 2 x 0.5 units, 150 pixels a unit.
        EXPECT_EQ(shownImage->rect, (PixelRect{960, 653, 300, 75}));
        // A tinted picture is another picture: its cache key differs from the plain one.
        EXPECT_EQ(shownImage->cacheKey.find('#') != std::string::npos, c.tint != 255);
    }
}
