// SPDX-License-Identifier: GPL-3.0-or-later
// game/scene/highlights: clear marks on the table, drawn as ordinary scene sprites in front of the
// cards: an outline round the chosen run, outlines in another colour round the two cards of
// the hint shown (or the stock it points at), an outline round the column a dragged run would
// drop onto, and the keyboard focus frame. All of them hide while a window stops the game.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object_handle.h"

class PlayingCard;

class Highlights : public platform::Component {
  public:
    static constexpr platform::Color ChosenColour{1, 0.82f, 0.18f, 1};  // gold
    static constexpr platform::Color HintColour{0.3f, 0.85f, 1, 1};     // light blue
    static constexpr platform::Color DropColour{0.4f, 1, 0.45f, 1};     // green
    static constexpr platform::Color FocusColour{1, 1, 1, 1};           // white
    // In front of resting cards (a column steps 0.01 a card), behind the labels and buttons.
    static constexpr float Depth = -0.45f;

    // The outline objects, by name: "ChosenOutline", "HintOutline", "HintTargetOutline",
    // "DropOutline", "FocusFrame".
    void Start() override;
    // Puts every outline where the game's state says, touching the scene only on a change.
    void Update() override;

  private:
    struct Box {
        bool shown = false;
        platform::Vector3 centre;
        platform::Vector2 size;
    };
    struct Outline {
        platform::ObjectHandle object;
        Box box;
    };
    // The run from low up to its column's top card, grown by margin on every side.
    static Box RunBox(PlayingCard* low, float margin);
    // One card alone (a placeholder or a stock card).
    static Box CardBox(PlayingCard* card, float margin);
    static void Apply(Outline& outline, const Box& box);
    Outline chosen_, hint_, hintTarget_, drop_, focus_;
};
