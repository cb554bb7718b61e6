// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scene/highlights.h"

#include <cmath>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/card_size.h"
#include "game/controller/cards_move.h"
#include "game/controller/general.h"
#include "game/input/keyboard_play.h"
#include "hints/hint.h"
#include "platform/runtime.h"
#include "platform/sprite.h"

namespace {

// Chosen and hinted cards are drawn 8 % larger; the outline lies just outside them.
constexpr float OutlineMargin = 0.1f;
// The focus frame lies outside any outline on the same cards.
constexpr float FocusMargin = 0.2f;

// Sizes are computed from card positions, so tiny rounding differences must not count as a change.
bool Near(float a, float b) {
    return std::fabs(a - b) < 0.0005f;
}

// The sprite starts disabled to agree with the default Box, which is not shown. Apply compares
// against that box, so a sprite enabled here would stay visible until its outline was first shown
// and hidden again.
platform::ObjectHandle MakeOutline(const char* name, const platform::Color& colour) {
    platform::GameObject* object = platform::Runtime::Get().scene().CreateObject(name);
    auto* sprite = object->AddComponent<platform::SpriteRenderer>();
    sprite->sprite = "Highlight";
    sprite->color = colour;
    sprite->enabled = false;
    return object;
}

}  // namespace

void Highlights::Start() {
    chosen_.object = MakeOutline("ChosenOutline", ChosenColour);
    hint_.object = MakeOutline("HintOutline", HintColour);
    hintTarget_.object = MakeOutline("HintTargetOutline", HintColour);
    drop_.object = MakeOutline("DropOutline", DropColour);
    focus_.object = MakeOutline("FocusFrame", FocusColour);
}

// The low card gives the upper edge and the top card the lower one. With low at y 2 and top at y
// 1, the centre is at 1.5 and the height is one card plus 1 plus twice the margin.
Highlights::Box Highlights::RunBox(PlayingCard* low, float margin) {
    Box box;
    PlayingCard* top = low ? low->TopCard() : nullptr;
    if (!top) return box;
    const float half = table_scene::CardHeight / 2;
    const float upper = low->CardPosition().y + half + margin;
    const float lower = top->CardPosition().y - half - margin;
    box.shown = true;
    box.centre = {low->CardPosition().x, (upper + lower) / 2, Depth};
    box.size = {table_scene::CardWidth + 2 * margin, upper - lower};
    return box;
}

// Gives the box RunBox would give for a run of one card, but without asking for the column's top
// card.
Highlights::Box Highlights::CardBox(PlayingCard* card, float margin) {
    Box box;
    if (!card) return box;
    box.shown = true;
    box.centre = {card->CardPosition().x, card->CardPosition().y, Depth};
    box.size = {table_scene::CardWidth + 2 * margin, table_scene::CardHeight + 2 * margin};
    return box;
}

void Highlights::Apply(Outline& outline, const Box& box) {
    platform::GameObject* object = outline.object.get();
    if (!object) return;
    const Box& was = outline.box;
    // Two hidden boxes are equal whatever their centre and size, so a mark that stays hidden costs
    // nothing.
    if (was.shown == box.shown &&
        (!box.shown || (was.centre == box.centre && Near(was.size.x, box.size.x) &&
                        Near(was.size.y, box.size.y))))
        return;
    outline.box = box;
    auto* sprite = object->GetComponent<platform::SpriteRenderer>();
    if (!sprite) return;
    sprite->enabled = box.shown;
    // A hidden sprite keeps its old place and size; both are set again when it is next shown.
    if (box.shown) {
        sprite->size = box.size;
        object->SetPosition(box.centre);
    }
    platform::Runtime::Get().scene().MarkChanged();
}

void Highlights::Update() {
    platform::Runtime& rt = platform::Runtime::Get();
    // All five start hidden on each call, so a mark goes away simply because no branch below fills
    // its box.
    Box chosen, hint, hintTarget, drop, focus;
    // Only on the table while a game runs; a window stops the game and hides them all.
    if (rt.timeScale() > 0 && General::ChosenGame() > 0) {
        PlayingCard* picked = General::ChosenCard();
        const bool dragging =
            picked && CardsMove::SomeCardIsDraging() && rt.pointerHeld() && picked->MovedCards;
        // The chosen outline and the drop outline exclude each other: the first is for a run at
        // rest, the second for one being dragged.
        if (picked && !dragging && picked->Value() >= 1)
            chosen = RunBox(picked->FindMovable(), OutlineMargin);
        if (dragging) {
            // General::Update asks BoundedCard for the target on release too, so the outline
            // follows the same choice as the drop.
            PlayingCard* where = picked->BoundedCard();
            if (where && where != picked && picked->CardToMoveOnto(where))
                drop = CardBox(where->TopCard(), OutlineMargin);
        }
        if (const HintElement* e =
                Hint::SomeElementActive() ? Hint::GetElement(Hint::index()) : nullptr) {
            // The target is outlined even when no movable run is found for the hinted card.
            if (PlayingCard* moving = e->What()->FindMovable(e->Where()))
                hint = RunBox(moving, OutlineMargin);
            hintTarget = CardBox(e->Where(), OutlineMargin);
        } else if (PlayingCard* stock = AddCards::NextStockCard(); stock && stock->selected()) {
            // Reached only without an active hint element, so the stock never shares the hint
            // outline with a run.
            hint = CardBox(stock, OutlineMargin);
        }
        if (KeyboardPlay::Focus() == KeyboardPlay::Stock) {
            PlayingCard* stock = AddCards::NextStockCard();
            // With no stock card left, the frame is drawn at the first stock place, so the focus
            // stays visible.
            if (stock)
                focus = CardBox(stock, FocusMargin);
            else
                focus = {true,
                         {AddCards::StockPlace(0, 0).x, AddCards::StockPlace(0, 0).y, Depth},
                         {table_scene::CardWidth + 2 * FocusMargin,
                          table_scene::CardHeight + 2 * FocusMargin}};
        } else if (PlayingCard* card = KeyboardPlay::FocusedCard()) {
            // A value below 1 marks a placeholder, which gets a frame of one card; otherwise the
            // frame reaches to the column's top card.
            focus = card->Value() < 1 ? CardBox(card, FocusMargin) : RunBox(card, FocusMargin);
        }
    }
    // These calls stand outside the condition above: when the game stops, the five empty boxes are
    // what hides the marks.
    Apply(chosen_, chosen);
    Apply(hint_, hint);
    Apply(hintTarget_, hintTarget);
    Apply(drop_, drop);
    Apply(focus_, focus);
}
