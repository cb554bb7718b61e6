// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "platform/controls.h"
#include "platform/sprite.h"
#include "support/headless_fixture.h"

using platform::GameObject;
using platform::Vector3;

namespace {

class PressCounter : public platform::Component {
  public:
    // Makes the object a target for presses; colliders without such a component let the press
    // through.
    bool HandlesPointerDown() const override { return true; }
    void OnPointerDown() override { ++presses; }
    int presses = 0;
};

}  // namespace

class HitTestTest : public HeadlessTest {
  protected:
    // The collider makes the card hittable. The counter is returned rather than the object, as
    // tests read its presses and can reach the object through it.
    PressCounter* Card(const std::string& name, Vector3 at) {
        GameObject* o = scene().CreateObject(name);
        o->SetPosition(at);
        o->AddComponent<platform::SpriteRenderer>();
        o->AddComponent<platform::BoxCollider>();
        return o->AddComponent<PressCounter>();
    }
    platform::Button* ButtonAt(const std::string& name, Vector3 at) {
        GameObject* o = scene().CreateObject(name);
        o->SetPosition(at);
        auto* b = o->AddComponent<platform::Button>();
        // Handlers are found by this name, so a test must register "Act" to notice the press.
        b->action = "Act";
        return b;
    }
};

TEST_F(HitTestTest, tableCamera_mapsScreenToTableUnits) {
    const auto ray = camera->ScreenPointToRay({0, 0});
    // Screen y grows upwards, so (0, 0) is the bottom left. At 150 pixels a unit, the centre at
    // (960, 540) lies 6.4 and 3.6 units away.
    EXPECT_NEAR(ray.origin.x, -6.4f, 1e-4f);
    EXPECT_NEAR(ray.origin.y, -3.6f, 1e-4f);
    const auto centre = camera->ScreenPointToRay({960, 540});
    EXPECT_NEAR(centre.origin.x, 0, 1e-4f);
    EXPECT_NEAR(centre.origin.y, 0, 1e-4f);
    // Projecting to the screen and back must return the same table point.
    const auto back = camera->WorldToScreenPoint({-5.4f, 1, 0});
    EXPECT_NEAR(camera->ScreenPointToRay(back).origin.x, -5.4f, 1e-4f);
    EXPECT_NEAR(camera->ScreenPointToRay(back).origin.y, 1, 1e-4f);
}

TEST_F(HitTestTest, press_goesToTheNearestObjectUnderThePoint) {
    PressCounter* below = Card("below", {0, 1, 0});
    // Its centre is lower on the table, but the smaller z brings it nearer the viewer, and that
    // decides where the two overlap.
    PressCounter* above = Card("above", {0, 0.57f, -0.01f});
    backend->PressAtTable(0, 0.9f);  // both cover it; "above" is nearer the viewer
    EXPECT_EQ(above->presses, 1);
    EXPECT_EQ(below->presses, 0);
    backend->Release();
    backend->PressAtTable(0, 1.5f);  // only "below" reaches up there
    EXPECT_EQ(below->presses, 1);
    backend->Release();
    backend->PressAtTable(3, 3);  // nothing
    // The total is still 2, one press each from before, so the press on empty table reached
    // neither.
    EXPECT_EQ(above->presses + below->presses, 2);
}

TEST_F(HitTestTest, hiddenObjectBehindTheCamera_isNeverHit) {
    PressCounter* card = Card("card", {0, 0, 0});
    // Its z is the smallest here, so choosing by depth alone would pick it; being behind the
    // camera has to rule it out first.
    PressCounter* hidden = Card("hidden", {0, 0, -20});
    ButtonAt("hiddenButton", {0, 0, -20});
    int actions = 0;
    runtime().RegisterButtonAction("Act", [&](std::optional<int>) { ++actions; });
    backend->PressAtTable(0, 0);
    EXPECT_EQ(card->presses, 1);
    EXPECT_EQ(hidden->presses, 0);
    EXPECT_EQ(actions, 0);
}

TEST_F(HitTestTest, buttonsOfAShownWindow_comeBeforeCards_evenNearerCards) {
    // At z -8 the card is nearer than the button at -4, yet the button must get the press.
    PressCounter* dragged = Card("dragged", {0, 0, -8});
    platform::Button* button = ButtonAt("Undo", {0, 0, -4});
    button->argument = 7;
    std::optional<int> got;
    runtime().RegisterButtonAction("Act", [&](std::optional<int> arg) { got = arg; });
    backend->PressAtTable(0, 0);
    // Checked before the release: the action runs on the press itself and receives the button's
    // argument.
    EXPECT_EQ(got, 7);
    EXPECT_EQ(dragged->presses, 0);
    EXPECT_EQ(runtime().pressedButtonObject(), button->gameObject()->id());
    backend->Release();
    // An id of 0 means that no button is pressed.
    EXPECT_EQ(runtime().pressedButtonObject(), 0u);

    // Clears the 7 from the first press, so a value found below could only come from the second.
    got.reset();
    button->interactable = false;  // shown as such, and pressing it does nothing
    backend->PressAtTable(0, 0);
    EXPECT_FALSE(got.has_value());
    // A button out of use still takes the press, so it does not fall through to the card.
    EXPECT_EQ(dragged->presses, 0);
}

TEST_F(HitTestTest, objectsWithoutAPressHandlerOrInactive_areSkipped) {
    PressCounter* table = Card("table", {0, 0, 1});
    GameObject* decoration = scene().CreateObject("decoration");
    decoration->AddComponent<platform::BoxCollider>();  // no handler: presses pass through
    PressCounter* off = Card("off", {0, 0, -1});
    // Nearer than the table and with a handler, so being inactive is the one reason to skip it.
    off->gameObject()->SetActive(false);
    backend->PressAtTable(0, 0);
    EXPECT_EQ(table->presses, 1);
    EXPECT_EQ(off->presses, 0);
}

TEST_F(HitTestTest, pointerState_heldAndReleasedPerFrame) {
    backend->PressAtTable(1, 1);
    EXPECT_TRUE(runtime().pointerHeld());
    EXPECT_TRUE(runtime().pointerPressedThisFrame());
    backend->Step();
    // The pressed flag lasts until the next step, while held stays true until the release.
    EXPECT_FALSE(runtime().pointerPressedThisFrame());
    EXPECT_TRUE(runtime().pointerHeld());
    backend->MoveAtTable(2, 1);
    // The pointer position is in screen pixels, so it is converted back to table units for the
    // comparison.
    EXPECT_NEAR(camera->ScreenPointToRay(runtime().pointerPosition()).origin.x, 2.f, 1e-3f);
    backend->Release();
    EXPECT_TRUE(runtime().pointerReleasedThisFrame());
    EXPECT_FALSE(runtime().pointerHeld());
    backend->Step();
    EXPECT_FALSE(runtime().pointerReleasedThisFrame());
    // The release is reported even though no key press came before it, and like the pointer's
    // flags it is gone after one step.
    backend->ReleaseKey(platform::Key::Escape);
    EXPECT_TRUE(runtime().keyReleasedThisFrame(platform::Key::Escape));
    backend->Step();
    EXPECT_FALSE(runtime().keyReleasedThisFrame(platform::Key::Escape));
}

// On a touch screen a small button reacts within a fingertip around it; neighbours share the
// space between them by nearness; a card under the grown area keeps its press, the table's
// surface does not, and a window in front keeps what lies under it.
TEST_F(HitTestTest, touchTargets_growSmallButtons_withoutTakingFromNeighbours) {
    platform::Button* left = ButtonAt("left", {-0.3f, 2, -0.6f});
    platform::Button* right = ButtonAt("right", {0.3f, 2, -0.6f});
    left->size = right->size = {0.4f, 0.3f};  // 0.2 apart: their grown areas overlap
    GameObject* table = scene().CreateObject("table");
    table->SetPosition({0, 0, 20});
    table->AddComponent<platform::BoxCollider>()->size = {12.8f, 7.2f};
    table->AddComponent<PressCounter>();
    Card("card", {3, 2, 0});
    ButtonAt("nearCard", {3, 2.8f, -0.6f})->size = {1.0f, 0.3f};
    GameObject* panel = scene().CreateObject("panel");
    panel->SetPosition({-4, -2, -4});
    auto* image = panel->AddComponent<platform::Image>();
    image->size = {2, 2};
    image->raycastTarget = true;
    ButtonAt("behindPanel", {-4, -1.2f, -0.6f})->size = {1.0f, 0.3f};
    const float finger = 0.9f;  // table units
    struct Case {
        Vector3 at;
        const char* hit;  // "" for none
    } cases[] = {
        {{-0.3f, 2.4f, 0}, "left"},   // above the picture, within the finger's reach
        {{-0.3f, 2.5f, 0}, "table"},  // beyond it
        {{-0.7f, 2, 0}, "left"},
        {{-0.8f, 2, 0}, "table"},
        {{-0.05f, 2, 0}, "left"},  // between the two, nearer the left one
        {{0.05f, 2, 0}, "right"},
        {{3, 2.5f, 0}, "card"},     // the grown area of "nearCard" over a card
        {{-4, -1.4f, 0}, "panel"},  // under a window's panel in front
        {{-4, -0.95f, 0}, "behindPanel"},
    };
    for (const Case& c : cases) {
        const platform::Hit hit = platform::HitTestAt(scene(), *camera, c.at, finger);
        EXPECT_EQ(hit.object ? hit.object->name() : "", c.hit) << c.at.x << " " << c.at.y;
    }
    // Without a finger's reach (a mouse) only the pictures' own areas count.
    EXPECT_EQ(platform::HitTestAt(scene(), *camera, {-0.3f, 2.4f, 0}).object, table);
}
