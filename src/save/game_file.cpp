// SPDX-License-Identifier: GPL-3.0-or-later
// save: the game in progress in game.xml, written after every action that changes it and read
// once at start-up. The bytes are built here and written by the background writer, which
// replaces the file in one step, so a failed write keeps the last good save; a file that does
// not describe a consistent game is set aside (data_file).
#include <cstdio>
#include <stdexcept>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/controller/table_invariants.h"
#include "game/deals/deal_number.h"
#include "game/deals/game_identity.h"
#include "game/demo/demo_record.h"
#include "game/game.h"
#include "history/history.h"
#include "log/debug.h"
#include "platform/files.h"
#include "platform/text_forms.h"
#include "platform/xml.h"
#include "save/card_file.h"
#include "save/data_file.h"
#include "save/history_check.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "scoring/time_menager.h"

using platform::FormatInt;

void General::SaveGame() {
    platform::XmlWriter writer;
    writer.StartDocument();
    writer.StartElement("game");
    writer.WriteElementString("ChosenGame", FormatInt(ChosenGame()));
    if (ChosenGame() > 0) {
        writer.WriteElementString("AdditionalCardsCounter",
                                  FormatInt(AddCards::AdditionalCardsCounter()));
        writer.WriteElementString("GatherCounter", FormatInt(PlayingCard::GatherCounter()));
        writer.WriteElementString("Moves", FormatInt(MovesMenager::Value()));
        writer.WriteElementString("GameTime", TimeMenager::GetTimer().ToFileText());
        writer.WriteElementString("Points", FormatInt(PointsMenager::Value()));
        SaveBoard(writer);
        History::Save(writer);
        SaveAllCards(writer);
        // Last, and only when there is something to say, so that the rest of the file is
        // byte for byte what it was before deals had numbers.
        if (DealNumber::Current() || DemoRecord::UsedThisGame()) {
            writer.StartElement("Deal");
            if (DemoRecord::UsedThisGame())
                writer.WriteAttribute("Demo", platform::FormatBool(true));
            if (DealNumber::Current()) writer.WriteString(std::to_string(*DealNumber::Current()));
            writer.EndElement();
        }
        // The game's identity for the history, last of all for the same reason.
        if (!GameIdentity::Current().empty())
            writer.WriteElementString("GameId", GameIdentity::Current());
    }
    writer.EndElement();
    writer.EndDocument();

    if (SavedGamePath().empty()) SavedGamePath() = data_file::PathOf("game.xml");
    // A failed write is logged and shown by the save notice; the previous save stays as it was.
    data_file::Write(SavedGamePath(), writer.Text());
}

void General::SaveBoard(platform::XmlWriter& writer) {
    writer.StartElement("BoardElements");
    for (int c = 0; c < 10; ++c) {
        writer.StartElement("Board");
        writer.WriteAttribute("ID", FormatInt(c));
        writer.WriteString(card_file::Reference(Board()[static_cast<size_t>(c)]));
        writer.EndElement();
    }
    writer.EndElement();
}

void General::SaveAllCards(platform::XmlWriter& writer) {
    writer.StartElement("Cards");
    for (PlayingCard* card : Cards()) card_file::Save(*card, writer);
    writer.EndElement();
}

platform::Vector3 General::getVector3(const std::string& rString) {
    platform::Vector3 v;
    std::string error;
    if (!platform::TryParsePosition(rString, v, error)) throw std::runtime_error(error);
    return v;
}

void General::LoadBoardElements(const pugi::xml_node& BoardElements) {
    try {
        for (const pugi::xml_node& element : BoardElements.children("Board")) {
            const pugi::xml_attribute id = element.attribute("ID");
            if (!id) throw std::runtime_error("a Board element without its ID");
            const int c = platform::ParseIntOrZero(id.value());
            if (c < 0 || c > 9)
                throw std::runtime_error("a Board element for column " + std::string(id.value()));
            Board()[static_cast<size_t>(c)] = card_file::Resolve(element.text().get());
        }
    } catch (const std::exception& failure) {
        Debug::LogError(std::string("ERROR: ") + failure.what());
    }
}

namespace {

pugi::xml_node Required(const pugi::xml_node& parent, const char* name) {
    const pugi::xml_node node = parent.child(name);
    if (!node) throw std::runtime_error(std::string("the saved game has no element ") + name);
    return node;
}

// Gives up a loaded game: nothing is offered for continuing and the table is cleared, while
// the file itself is kept aside so that nothing the player had is destroyed.
void Reject(const std::string& why) {
    General::ChosenGame() = -1;
    General::GameWasLoaded() = false;
    DealNumber::Current().reset();
    DemoRecord::UsedThisGame() = false;
    GameIdentity::Current().clear();
    General::ClearGame();
    General::Cards().clear();
    General::Board().fill(nullptr);
    data_file::Reject(General::SavedGamePath(), why);
}

int Counter(const pugi::xml_node& game, const char* name) {
    return platform::ParseIntOrZero(Required(game, name).text().get());
}

// Tells the game's listeners that the table changed when the load ends, whichever way it ends:
// a game read, one set aside or none.
struct TableChangedOnExit {
    TableChangedOnExit() = default;
    TableChangedOnExit(const TableChangedOnExit&) = delete;
    TableChangedOnExit& operator=(const TableChangedOnExit&) = delete;
    ~TableChangedOnExit() { Game::Current().changes.Tell(GameChange::TableChanged); }
};

}  // namespace

void General::LoadGame() {
    const TableChangedOnExit told;
    if (SavedGamePath().empty()) SavedGamePath() = data_file::PathOf("game.xml");
    std::string text, error;
    switch (data_file::Read(SavedGamePath(), text)) {
        case data_file::Outcome::Read:
            break;
        case data_file::Outcome::Missing:
            return;
        case data_file::Outcome::Unusable:
        case data_file::Outcome::Unreadable:
            ChosenGame() = -1;
            return;
    }
    pugi::xml_document document;
    if (!platform::ParseXml(text, document, error)) {
        ChosenGame() = -1;
        data_file::Reject(SavedGamePath(), error, "ERROR Xml: ");
        return;
    }
    try {
        const pugi::xml_node game = document.document_element();
        if (std::string_view(game.name()) != "game")
            throw std::runtime_error("the root element is not game");
        ChosenGame() = platform::ParseIntOrZero(Required(game, "ChosenGame").text().get());
        if (ChosenGame() <= 0) return;
        if (ChosenGame() != 1 && ChosenGame() != 2 && ChosenGame() != 4)
            throw std::runtime_error("the saved game is of a variant with " +
                                     std::to_string(ChosenGame()) + " suits");
        GameWasLoaded() = true;
        if (!Me()) throw std::runtime_error("no game controller to build the cards");
        Me()->InitColors(ChosenGame());
        InitBoard();

        const pugi::xml_node cards = Required(game, "Cards");
        int count = 0;
        for (const pugi::xml_node& c : cards.children("Card")) {
            (void)c;
            ++count;
        }
        if (count > 114) {
            ChosenGame() = -1;
            Debug::LogError("ERROR - Saved game have incorect number of cards: " +
                            std::to_string(count));
            Reject("the saved game was set aside");
            return;
        }
        if (count < 114) {
            Reject("the saved game has " + std::to_string(count) + " cards instead of 114");
            return;
        }
        bool everyCardRead = true;
        for (PlayingCard* card : Cards())
            everyCardRead = card_file::Load(*card, cards) && everyCardRead;
        if (!everyCardRead) {
            Reject("a card of the saved game could not be read");
            return;
        }
        ShuffleCards();
        LoadBoardElements(Required(game, "BoardElements"));
        AddCards::licz() = Counter(game, "AdditionalCardsCounter");
        PlayingCard::GatherCounter() = Counter(game, "GatherCounter");
        PointsMenager::Load(Counter(game, "Points"));
        MovesMenager::Load(Counter(game, "Moves"));
        TimeMenager::Load(platform::TimeSpan::Parse(Required(game, "GameTime").text().get()));
        // Optional: a file without it holds a deal of unknown number.
        const pugi::xml_node deal = game.child("Deal");
        std::uint32_t number = 0;
        if (deal && DealNumber::Parse(platform::TrimWhiteSpace(deal.text().get()), number))
            DealNumber::Current() = number;
        else
            DealNumber::Current().reset();
        DemoRecord::UsedThisGame() =
            deal && platform::ParseBoolOrFalse(deal.attribute("Demo").value());
        // Optional too: a file without it (or with one that does not read) holds a game whose
        // identity is given anew.
        const std::string id(platform::TrimWhiteSpace(game.child("GameId").text().get()));
        GameIdentity::Current() = GameIdentity::IsValid(id) ? id : "";
        if (const std::string wrong = table_invariants::Check(); !wrong.empty()) {
            Reject("the saved game is inconsistent: " + wrong);
            return;
        }
        // The undo steps last: a history that does not play back costs the history, not the game.
        const pugi::xml_node history = Required(game, "History");
        std::string wrong;
        try {
            History::Load(history);
            wrong = card_file::CheckHistory();
            if (wrong.empty()) wrong = history_check::PlayBack();
        } catch (const std::exception& failure) {
            wrong = failure.what();
        }
        if (!wrong.empty()) {
            History::ClearAll();
            // The file with the whole history is kept as a copy, and the game as loaded then
            // replaces it in one step: at every moment a good game.xml is in place. (Without a
            // copy the game is saved all the same: only the history that cannot be used is lost.)
            data_file::KeepCopy(SavedGamePath(), text,
                                "the undo history of the saved game was dropped: " + wrong);
            SaveGame();
        }
    } catch (const std::exception& failure) {
        Reject(failure.what());
        return;
    }
}
