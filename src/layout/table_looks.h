// SPDX-License-Identifier: GPL-3.0-or-later
// layout/table_looks: keeps what the table shows in step with the game, every frame, without
// touching the game's records: a dark veil under a shown window, the buttons in a shade of the
// chosen table, the faces in two or four suit colours, and the completed suits in eight
// outlined places of their own, one suit to a place, unshaded.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object_handle.h"

class PlayingCard;

class TableLooks : public platform::Component {
  public:
    // The places of the completed suits: two rows of four at half a card's size, where the
    // piles lie beside the stock.
    static constexpr int SuitPlaces = 8;
    static constexpr float PlaceScale = 0.5f;
    // The place of completed suit n (0 for the first removed), at depth z.
    static platform::Vector3 SuitPlace(int n, float z);
    // Which completed suit a removed card belongs to, from the depth its pile gives it.
    static int PileOf(const PlayingCard& card);
    // Depth of the veil under a window at depth windowZ.
    static constexpr float VeilBelowWindow = 0.05f;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The veil, for the tests: shown while a window is.
    static platform::GameObject* Veil();
    // Flips the four-colour setting and keeps it (the settings window's check box).
    static void ToggleFourColourSuits();

  private:
    void UpdateVeil();
    void UpdateButtons();
    void UpdateFaces();
    void UpdateCompletedSuits();

    static platform::ObjectHandle& veil_();
    std::unordered_set<std::uint64_t> placed_;  // objects of removed cards put into their places
    std::uint64_t seenNewest_ = ~0ull;          // the newest object at the last look
    bool seenFourColours_ = false;
};
