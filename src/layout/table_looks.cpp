// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/table_looks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/game.h"
#include "platform/animations.h"
#include "platform/controls.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "save/preferences.h"
#include "ui/audio_menager.h"
#include "ui/settings.h"
#include "ui/windows_menager.h"

platform::ObjectHandle& TableLooks::veil_() {
    return Game::Current().tableLooks.veil_;
}

namespace {

platform::Scene& Scene() {
    return platform::Runtime::Get().scene();
}

// Hidden windows wait behind the camera (z -20); a shown one lies in front of it.
bool Shown(const platform::GameObject* window) {
    return window && window->position().z > -10;
}

// The face picture of the four-colour setting; the looks draw it in four inks.
constexpr const char* FourColourSuffix = ":4c";

}  // namespace

platform::Vector3 TableLooks::SuitPlace(int n, float z) {
    n = std::clamp(n, 0, SuitPlaces - 1);
    // Four places overlap a little from the stock's right edge to the table's; two rows fill
    // the height of a pile, clear of the columns below.
    const int column = n % 4, row = n / 4;
    return {4.97f + 0.387f * static_cast<float>(column), 2.99f - 0.72f * static_cast<float>(row),
            z};
}

int TableLooks::PileOf(const PlayingCard& card) {
    // Pile n lies at depth 1.18 - 0.28 n - 0.01 j, j the card's value.
    const float z = card.CardPosition().z + 0.01f * static_cast<float>(card.Value());
    return std::clamp(static_cast<int>(std::lround((1.18f - z) / 0.28f)), 0, SuitPlaces - 1);
}

platform::GameObject* TableLooks::Veil() {
    return veil_().get();
}

void TableLooks::ToggleFourColourSuits() {
    AudioMenager::Buttons();
    Preferences::FourColourSuits() = !Preferences::FourColourSuits();
    Preferences::Save();
}

void TableLooks::Awake() {
    platform::Runtime::Get().RegisterButtonAction(
        "FourColourSuits", [](std::optional<int>) { ToggleFourColourSuits(); });
}

void TableLooks::Start() {
    platform::GameObject* veil = Scene().CreateObject("Veil");
    auto* sprite = veil->AddComponent<platform::SpriteRenderer>();
    sprite->sprite = "veil";
    sprite->size = {13.0f, 7.4f};
    veil->SetPosition({0, 0, 5});
    veil->SetActive(false);
    veil_() = veil;
    for (int n = 0; n < SuitPlaces; ++n) {
        platform::GameObject* place = Scene().CreateObject("SuitPlace" + std::to_string(n));
        auto* outline = place->AddComponent<platform::SpriteRenderer>();
        outline->sprite = "Bottom1Outline";
        outline->size = {PlaceScale, PlaceScale * 1.4f};
        // Behind every removed card, in front of the table.
        place->SetPosition(SuitPlace(n, 1.5f));
    }
}

void TableLooks::Update() {
    UpdateVeil();
    // Buttons and faces take their pictures when they are made (a window, a turned card, a
    // new table) or when the setting changes; most frames make nothing and pass them by.
    const auto& objects = Scene().Objects();
    const std::uint64_t newest = objects.empty() ? 0 : objects.back()->id();
    if (newest != seenNewest_ || Preferences::FourColourSuits() != seenFourColours_) {
        UpdateButtons();
        UpdateFaces();
        seenNewest_ = newest;
        seenFourColours_ = Preferences::FourColourSuits();
    }
    if (PlayingCard::GatherCounter() > 0 || !placed_.empty()) UpdateCompletedSuits();
}

void TableLooks::UpdateVeil() {
    platform::GameObject* veil = veil_().get();
    if (!veil) return;
    // Just behind the farthest window shown, so that it dims the table and the banner strip
    // but none of the windows.
    bool any = false;
    float z = 0;
    for (const platform::GameObject* window :
         {WindowsMenager::_ActiveWindow().get(), WindowsMenager::_ActivePopUp().get(),
          Settings::_SettingsWindowObject().get()}) {
        if (!Shown(window)) continue;
        z = any ? std::max(z, window->position().z) : window->position().z;
        any = true;
    }
    if (veil->activeSelf() != any) veil->SetActive(any);
    if (any && veil->position().z != z + VeilBelowWindow)
        veil->SetPosition({0, 0, z + VeilBelowWindow});
}

void TableLooks::UpdateButtons() {
    const platform::GameObject* board = Settings::_BackgroundObject().get();
    const std::string name =
        board ? Settings::RemoveWord(board->name(), "(Clone)") : std::string("BoardGreen");
    const std::string wanted = "button:" + name;
    const char* check = Preferences::FourColourSuits() ? "toggle:on" : "toggle:off";
    bool changed = false;
    for (platform::GameObject* object : Scene().Objects()) {
        auto* image = object->GetComponent<platform::Image>();
        if (!image) continue;
        if (image->sprite.rfind("button", 0) == 0 && image->sprite != wanted &&
            (image->sprite.size() == 6 || image->sprite[6] == ':')) {
            image->sprite = wanted;
            changed = true;
        } else if (image->sprite.rfind("toggle:", 0) == 0 &&
                   object->name() == "FourColourSuitsCheck" && image->sprite != check) {
            image->sprite = check;
            changed = true;
        }
    }
    if (changed) Scene().MarkChanged();
}

void TableLooks::UpdateFaces() {
    bool changed = false;
    for (const PlayingCard* card : General::Cards()) {
        if (!card || card->Value() < 1 || !card->Visible() || card->_ImageCard.empty()) continue;
        platform::GameObject* object = card->ActiveObject.get();
        auto* sprite = object ? object->GetComponent<platform::SpriteRenderer>() : nullptr;
        if (!sprite) continue;
        // Only a face already shown changes its colours: a card on its opening flight shows
        // its back until it lands, whatever its record says.
        const std::string twoColours = card->_ImageCard,
                          fourColours = card->_ImageCard + FourColourSuffix;
        if (sprite->sprite != twoColours && sprite->sprite != fourColours) continue;
        const std::string& wanted = Preferences::FourColourSuits() ? fourColours : twoColours;
        if (sprite->sprite != wanted) {
            sprite->sprite = wanted;
            changed = true;
        }
    }
    if (changed) Scene().MarkChanged();
}

void TableLooks::UpdateCompletedSuits() {
    platform::Animations& animations = platform::Runtime::Get().animations();
    bool changed = false;
    std::vector<std::uint64_t> seen;
    for (PlayingCard* card : General::Cards()) {
        platform::GameObject* object = card ? card->ActiveObject.get() : nullptr;
        if (!object) continue;
        if (!card->IsGather) {
            if (placed_.count(object->id())) {
                // Brought back by an undo: full size again; the column's spacing moves and shades
                // it.
                object->SetLocalScale({1, 1, 1});
                placed_.erase(object->id());
            }
            continue;
        }
        seen.push_back(object->id());
        auto* sprite = object->GetComponent<platform::SpriteRenderer>();
        if (sprite && (sprite->color.r != 1 || sprite->color.g != 1 || sprite->color.b != 1)) {
            // A completed suit is done, not out of play: it shows unshaded.
            sprite->color = {1, 1, 1, 1};
            changed = true;
        }
        if (placed_.count(object->id())) continue;
        placed_.insert(object->id());
        object->SetLocalScale({PlaceScale, PlaceScale, 1});
        const platform::Vector3 place = SuitPlace(PileOf(*card), card->CardPosition().z);
        // A suit just completed flies on into its place; one loaded with a game is put there.
        if (animations.CountOn(object) > 0)
            animations.MoveTo(object, place, PlayingCard::AnimationSpeed, 0);
        else
            object->SetPosition(place);
    }
    // Objects replaced or destroyed (a new game, a turned card) leave the record.
    if (seen.size() != placed_.size()) {
        for (auto it = placed_.begin(); it != placed_.end();)
            it = std::find(seen.begin(), seen.end(), *it) != seen.end() ? std::next(it)
                                                                        : placed_.erase(it);
    }
    if (changed) Scene().MarkChanged();
}
