// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/card_file.h"

#include <stdexcept>

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/game.h"
#include "history/history.h"
#include "log/debug.h"
#include "platform/text_forms.h"
#include "platform/xml.h"

namespace card_file {
namespace {

// Turns a missing element into an exception, where pugixml itself would only give a null node that
// reads as empty text. The card and step loaders below rely on this to notice an incomplete
// element. With several children of the same name, the first is taken.
pugi::xml_node Child(const pugi::xml_node& parent, const char* name) {
    const pugi::xml_node node = parent.child(name);
    if (!node) throw std::runtime_error(std::string("no element ") + name + " in " + parent.name());
    return node;
}

// An element that is present but empty gives "", while an absent one throws through Child.
std::string Text(const pugi::xml_node& parent, const char* name) {
    return Child(parent, name).text().get();
}

}  // namespace

// Since null is written as a word and not as empty text, reading can tell "no card" from a lost
// reference.
std::string Reference(const PlayingCard* card) {
    return card ? card->ID() : "null";
}

PlayingCard* Resolve(const std::string& reference) {
    return General::FindCard(reference);
}

PlayingCard* ResolveExisting(const std::string& reference) {
    // The word for no card is sorted out before the lookup, so a null result after it can only
    // mean an unknown ID.
    if (reference == "null") return nullptr;
    PlayingCard* card = General::FindCard(reference);
    if (!card)
        throw std::runtime_error("a reference to a card that does not exist: \"" + reference +
                                 "\"");
    return card;
}

// Neighbours are written as IDs, not nested, so each card stands alone in the file. Load looks up
// every child element by the name used here and throws if one is absent: a renamed or added
// element must change in both places, and files written earlier would then fail.
void Save(const PlayingCard& card, platform::XmlWriter& w) {
    using platform::FormatBool;
    using platform::FormatInt;
    w.StartElement("Card");
    // The attribute has to come before the first child element, while the start tag is still open.
    w.WriteAttribute("ID", FormatInt(card.CardNumberID));
    w.WriteElementString("before", Reference(card.before));
    w.WriteElementString("next", Reference(card.next));
    w.WriteElementString("ShuffleID", FormatInt(card.ShuffleID));
    w.WriteElementString("_position", platform::FormatPosition(card._position));
    w.WriteElementString("_TableColumn", FormatInt(card._TableColumn));
    w.WriteElementString("_Value", FormatInt(card._Value));
    w.WriteElementString("_CardColor", FormatInt(card._CardColor));
    w.WriteElementString("_shadow", FormatBool(card._shadow));
    w.WriteElementString("_visible", FormatBool(card._visible));
    w.WriteElementString("IsAdditionalCard", FormatBool(card.IsAdditionalCard));
    w.WriteElementString("IsGather", FormatBool(card.IsGather));
    w.EndElement();
}

// Cards must all exist before the first one is loaded, because the links are resolved at once. The
// fields are assigned one after another, so a failure halfway leaves a mix of old and new values.
bool Load(PlayingCard& card, const pugi::xml_node& cards) {
    try {
        pugi::xml_node element;
        const std::string id = card.ID();
        for (const pugi::xml_node& c : cards.children("Card")) {
            // IDs are compared as text, and the first match wins if the file repeats one.
            if (id == c.attribute("ID").value()) {
                element = c;
                break;
            }
        }
        // Taken before the fields are overwritten, to be compared with the file's values further
        // down.
        if (!element) throw std::runtime_error("no Card element with ID " + id);
        // The deck as built for the variant gives each ID its value and suit.
        const int dealtValue = card._Value, dealtColor = card._CardColor;
        card.next = ResolveExisting(Text(element, "next"));
        card.before = ResolveExisting(Text(element, "before"));
        // A position that does not parse reads as (0, 0, 0): the spacing pass places the card.
        std::string positionError;
        if (!platform::TryParsePosition(Text(element, "_position"), card._position, positionError))
            card._position = platform::Vector3();
        // From here on an unreadable number counts as 0 and an unreadable flag as false, but a
        // missing element still throws. A damaged _Value is caught below: on a card dealt as 5 it
        // reads as 0, and 0 differs from 5.
        card.ShuffleID = platform::ParseIntOrZero(Text(element, "ShuffleID"));
        card._TableColumn = platform::ParseIntOrZero(Text(element, "_TableColumn"));
        card._CardColor = platform::ParseIntOrZero(Text(element, "_CardColor"));
        card._Value = platform::ParseIntOrZero(Text(element, "_Value"));
        card.IsAdditionalCard = platform::ParseBoolOrFalse(Text(element, "IsAdditionalCard"));
        card._shadow = platform::ParseBoolOrFalse(Text(element, "_shadow"));
        card._visible = platform::ParseBoolOrFalse(Text(element, "_visible"));
        card.IsGather = platform::ParseBoolOrFalse(Text(element, "IsGather"));
        if (card._Value != dealtValue || card._CardColor != dealtColor)
            throw std::runtime_error(
                "card " + id + " has the value " + std::to_string(card._Value) + " and suit " +
                std::to_string(card._CardColor) + " instead of " + std::to_string(dealtValue) +
                " and " + std::to_string(dealtColor));
        if (card._Value >= 1) card.Instantiate();
        // A gathered card ends with its shadow on, even when the file's _shadow says false.
        if (card.IsGather) {
            card.ChangeShadowIntensity(PlayingCard::ShadowIntensity);
            card._shadow = true;
        }
        return true;
    } catch (const std::exception& failure) {
        Debug::LogError(std::string("ERROR: ") + failure.what());
        return false;
    }
}

// Loading a step accepts "null" for its cards, so this is where such gaps are found. It reads the
// steps already in the history, stops at the first fault, and passes an empty history.
std::string CheckHistory() {
    for (const auto& step : History::StepsHistory()) {
        // A stock deal must name neither card; a move needs both, and its picked card must have a
        // value of at least 1.
        if (step->PickedCardsAreAdditional()) {
            if (step->PickedCard() || step->From())
                return "a stock-deal step of the saved game names cards";
        } else if (!step->PickedCard() || !step->From() || step->PickedCard()->Value() < 1) {
            return "a move step of the saved game lacks its cards";
        }
        for (const auto& record : step->_Gathered)
            if (!record.King || record.King->Value() != 13)
                return "a removal of the saved game names no King";
    }
    return "";
}

}  // namespace card_file

// --- the undo steps -------------------------------------------------------------------------

void StepPartHistory::Save(platform::XmlWriter& w) const {
    w.StartElement("StepPartHistory");
    w.WriteElementString("_PickedCard", card_file::Reference(_PickedCard));
    w.WriteElementString("_From", card_file::Reference(_From));
    w.WriteElementString("_visible", platform::FormatBool(_visible));
    w.WriteElementString("_PickedCardsAreAdditional",
                         platform::FormatBool(_PickedCardsAreAdditional));
    // What the step removed, for its undo; older files have none of these.
    for (const GatherRecord& record : _Gathered) {
        w.StartElement("_Gathered");
        w.WriteElementString("_King", card_file::Reference(record.King));
        w.WriteElementString("_TurnedUp", platform::FormatBool(record.TurnedUpCardUnderKing));
        w.EndElement();
    }
    w.EndElement();
}

// A missing element or unknown card throws to the caller; nothing is caught here. Without
// _Gathered elements the list simply stays empty.
std::unique_ptr<StepPartHistory> StepPartHistory::Load(const pugi::xml_node& StepElement) {
    auto step = std::make_unique<StepPartHistory>();
    step->_PickedCard = card_file::ResolveExisting(card_file::Text(StepElement, "_PickedCard"));
    step->_From = card_file::ResolveExisting(card_file::Text(StepElement, "_From"));
    step->_visible = platform::ParseBoolOrFalse(card_file::Text(StepElement, "_visible"));
    step->_PickedCardsAreAdditional =
        platform::ParseBoolOrFalse(card_file::Text(StepElement, "_PickedCardsAreAdditional"));
    for (const pugi::xml_node& gathered : StepElement.children("_Gathered")) {
        GatherRecord record;
        record.King = card_file::ResolveExisting(card_file::Text(gathered, "_King"));
        record.TurnedUpCardUnderKing =
            platform::ParseBoolOrFalse(card_file::Text(gathered, "_TurnedUp"));
        step->_Gathered.push_back(record);
    }
    return step;
}

void History::Save(platform::XmlWriter& writer) {
    writer.StartElement("History");
    // The newest first, and no more than are kept: the file must stay one that is read.
    std::size_t written = 0;
    // With 10003 steps, the 10000 newest are written and the three oldest left out.
    for (auto it = StepsHistory().rbegin();
         it != StepsHistory().rend() && written < card_file::KeptUndoSteps; ++it, ++written)
        (*it)->Save(writer);
    writer.EndElement();
}

// Steps are added to whatever the history already holds. Steps A, B, C stand in the file as C, B,
// A; walking backwards pushes A first and C last. If one throws, the older steps pushed before it
// remain.
void History::Load(const pugi::xml_node& HistoryElements) {
    std::vector<pugi::xml_node> elements;
    for (const pugi::xml_node& e : HistoryElements.children("StepPartHistory"))
        elements.push_back(e);
    // The first element of the file is the most recent step: it ends on top of the stack.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        StepsHistory().push_back(StepPartHistory::Load(*it));
        // Counted step by step, so the total grows only by the steps actually loaded.
        ++Game::Current().history.stepsMade;
    }
}
