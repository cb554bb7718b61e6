// SPDX-License-Identifier: GPL-3.0-or-later
// cards: the card table. PlayingCard is one of the 104 cards or one of the ten column
// placeholders; a column is a chain through before/next that starts at its placeholder, and
// General::Board holds each column's top. This header covers the record and columns, the
// move rules, completed suits and the card's presentation; each has its own source file.
#pragma once

#include <string>

#include "game/game.h"
#include "game/timings.h"
#include "platform/math.h"
#include "platform/object_handle.h"

class PlayingCard {
  public:
    using Vector3 = platform::Vector3;

    // Speeds in table units per second, and the pulse's pass in seconds.
    static constexpr float AnimationSpeed = timings::AnimationSpeed;
    static constexpr float AnimationSpeedForDealling = timings::AnimationSpeedForDealling;
    static constexpr float HintLoopTime = timings::HintLoopTime;
    // Tints of a darkened card and of a normal one.
    static constexpr float ShadowIntensity = 0.7f;
    static constexpr float NormalIntensity = 1;
    // Depth of a dragged run's top card, in front of everything.
    static constexpr float DragDepth = -8;
    // Walks along a chain stop after this many steps: a damaged chain (a loop read from a
    // file) must never hang the game. A column holds at most 104 cards and a placeholder.
    static constexpr int MaxChainLength = 120;

    // A bottom placeholder for column TableColumn (0 to 9) at DefaultPositon.
    PlayingCard(const Vector3& DefaultPositon, int TableColumn);
    // A real card, face down, without a scene object; ImageCard is its face template.
    PlayingCard(int CardColor, int Value, std::string ImageCard);
    PlayingCard(const PlayingCard&) = delete;
    PlayingCard& operator=(const PlayingCard&) = delete;

    // --- record and columns -------------------------------------------------------------
    std::string ID() const { return std::to_string(CardNumberID); }
    int Value() const { return _Value; }
    int Color() const { return _CardColor; }
    int TableColumn() const { return _TableColumn; }
    // Stores the column and makes this card the column's registered top (General::Board).
    void SetTableColumn(int column);
    int TableNumber() const { return _TableColumn; }
    bool Visible() const { return _visible; }
    // Turns the card; a change logs a line and re-creates the scene object.
    void SetVisible(bool visible);
    const Vector3& CardPosition() const { return _position; }
    // Sets the logical position and animates the scene object there.
    void SetCardPosition(const Vector3& position);
    // A stock card itself; any other card the top of its column.
    PlayingCard* TopCard();
    // The lowest card of the column (for a placeholder: its next, may be null).
    PlayingCard* BottomCard();
    int CompareTo(const PlayingCard* comparePart) const;
    std::string ToString() const;
    // Releases the scene object and the links.
    void Destroy();
    // Rebuilds one column upwards from card, trusting the next links.
    static void RepaiPointerOfBefore(PlayingCard* card);
    // Rebuilds all ten columns from their placeholders.
    static void Repairer();

    // --- move rules (card_moves.cpp) ------------------------------------------------------
    static bool CanPutWithColor(const PlayingCard* What, const PlayingCard* Where);
    // The run head: step down while the card below takes this one in the same suit.
    PlayingCard* FindMovable();
    // The card of this card's top run that goes onto OnWhere, or null.
    PlayingCard* FindMovable(const PlayingCard* OnWhere);
    // The card whose run a move of this card's column onto where's column would take, or null
    // when no move is allowed there (what TryMove checks, without moving).
    PlayingCard* CardToMoveOnto(PlayingCard* where);
    bool TryMove(PlayingCard* where);
    void Move(PlayingCard* where);
    void MoveWithoutHistory(PlayingCard* where);
    // The top card of the column the dragged card is over, or null.
    PlayingCard* BoundedCard();

    // --- completed suits (card_gather.cpp) ------------------------------------------------
    void GatherIfCompleateColor();
    void Gather();
    static void UnGather(PlayingCard* Card);
    static bool AllCardsGather() { return GatherCounter() == 8; }
    static void CountersReset();

    // --- presentation (card_presentation.cpp) ---------------------------------------------
    void Instantiate();
    void Instantiate(const Vector3& Position);
    void Instantiate(int TableColumn);
    static void ChangeBack(const std::string& back) { _back() = back; }
    static const std::string& CardBackName() { return _back(); }
    static void ChangeBottom(const std::string& bottom) { Bottom() = bottom; }
    bool SelectStatus() const { return _SelectStatus; }
    bool selected() const { return _SelectStatus; }
    void SetSelectStatus(bool selected);
    void ChangeScale(const Vector3& NewScale);
    void Select();
    void Select(PlayingCard* selectedCard);
    void SelectWithLoopedAnimation(PlayingCard* selectedCard);
    // Lets go of the chosen run this card's column holds, with the put sound.
    void Deselect();
    // The same without the sound: for the deselections inside a move or an undo, which sound
    // once for the whole action.
    void DeselectSilently();
    bool shadow() const { return _shadow; }
    void Shadow_ON();
    void Shadow_OFF();
    void ChangeShadowIntensity(float Intensity);
    static void ChangeShadowIntensity(PlayingCard* ChosenCard, float Intensity);
    void MoveSelected(const Vector3& position);
    void MoveSelectedReset();
    // True while the card still flies to its place in the opening deal. Once the flight is
    // over (or was stopped) the card lands here: it is put on its place and, if it is dealt
    // face up, turned to its face.
    bool OnOpeningFlight();
    // Lands every card whose opening flight is over; true while some still fly.
    static bool LandOpeningFlights();
    // Lands the cards in the frame their flights end, by a routine on the controller that
    // looks once per frame after the animations have moved, until all have landed.
    static void WatchOpeningFlights();

    // --- fields ---------------------------------------------------------------------------
    PlayingCard* before = nullptr;
    PlayingCard* next = nullptr;
    platform::ObjectHandle ActiveObject;
    Vector3 _position;
    int _TableColumn = -1;
    bool _SelectStatus = false;
    int _Value = 0;
    int _CardColor = -1;
    bool _visible = false;
    bool _shadow = false;
    std::string _ImageCard;  // face template name; empty for a placeholder
    bool MovedCards = false;
    Vector3 MoveCardBeforePosition;
    int ShuffleID = 0;
    int CardNumberID = 0;
    bool IsAdditionalCard = false;
    bool IsGather = false;
    // Flies face down in the opening deal and has not landed yet.
    bool OpeningFlight = false;

    // --- class-wide state -----------------------------------------------------------------
    static bool& anomalies() { return Game::Current().playingCard.anomalies; }
    static bool& DelayON() { return Game::Current().playingCard.DelayON; }
    static float& ValueForDelay() { return Game::Current().playingCard.ValueForDelay; }
    static const Vector3 StartPostitionForDeallingCards;
    static const Vector3 HighOnAnimationTime;
    static int& num() { return Game::Current().playingCard.num; }
    static std::string& _back() { return Game::Current().playingCard._back; }
    static std::string& Bottom() { return Game::Current().playingCard.Bottom; }
    static int& GatherCounter() { return Game::Current().playingCard.GatherCounter; }
    // A player's move is being carried out; a win it causes waits until the move is counted.
    static bool& MoveInProgress() { return Game::Current().playingCard.MoveInProgress; }
    static bool& WinPending() { return Game::Current().playingCard.WinPending; }
    static bool& OpeningFlightsWatched() {
        return Game::Current().playingCard.OpeningFlightsWatched;
    }

  private:
    platform::GameObject* Object() const { return ActiveObject.get(); }
    void StartFlight(const Vector3& target, float speed);
};
