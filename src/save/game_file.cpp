// save: the game in progress in game.xml, written on every pause and quit and read once at
// start-up. The file is replaced in one step, so a failed write keeps the last good save, and
// a file that does not describe a consistent game is set aside as game.xml.rejected.
#include <cstdio>
#include <stdexcept>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/deal_number.h"
#include "game/demo.h"
#include "game/general.h"
#include "game/table_invariants.h"
#include "history/history.h"
#include "log/debug.h"
#include "platform/files.h"
#include "platform/text_forms.h"
#include "platform/xml.h"
#include "save/card_file.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "scoring/time_menager.h"

using platform::FormatInt;

void General::SaveGame() {
    platform::XmlWriter writer;
    writer.StartDocument();
    writer.StartElement("game");
    writer.WriteElementString("ChosenGame", FormatInt(ChosenGame));
    if (ChosenGame > 0) {
        writer.WriteElementString("AdditionalCardsCounter", FormatInt(AddCards::AdditionalCardsCounter()));
        writer.WriteElementString("GatherCounter", FormatInt(PlayingCard::GatherCounter));
        writer.WriteElementString("Moves", FormatInt(MovesMenager::Value()));
        writer.WriteElementString("GameTime", TimeMenager::GetTimer().ToFileText());
        writer.WriteElementString("Points", FormatInt(PointsMenager::Value()));
        SaveBoard(writer);
        History::Save(writer);
        SaveAllCards(writer);
        // Last, and only when there is something to say, so that the rest of the file is
        // byte for byte what it was before deals had numbers.
        if (DealNumber::Current || Demo::UsedThisGame) {
            writer.StartElement("Deal");
            if (Demo::UsedThisGame) writer.WriteAttribute("Demo", platform::FormatBool(true));
            if (DealNumber::Current) writer.WriteString(std::to_string(*DealNumber::Current));
            writer.EndElement();
        }
    }
    writer.EndElement();
    writer.EndDocument();

    std::string error;
    if (SavedGamePath.empty()) SavedGamePath = platform::Files::PersistentDataPath() + "/game.xml";
    if (!platform::Files::CreateDirectories(platform::Files::PersistentDataPath(), error) ||
        !platform::Files::WriteAtomically(SavedGamePath, writer.Text(), error)) {
        // The game goes on in memory; the previous save stays as it was.
        Debug::LogError("ERROR: the game was not saved: " + error);
    }
}

void General::SaveBoard(platform::XmlWriter& writer) {
    writer.StartElement("BoardElements");
    for (int c = 0; c < 10; ++c) {
        writer.StartElement("Board");
        writer.WriteAttribute("ID", FormatInt(c));
        writer.WriteString(card_file::Reference(Board[static_cast<size_t>(c)]));
        writer.EndElement();
    }
    writer.EndElement();
}

void General::SaveAllCards(platform::XmlWriter& writer) {
    writer.StartElement("Cards");
    for (PlayingCard* card : Cards) card_file::Save(*card, writer);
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
            if (c < 0 || c > 9) throw std::runtime_error("a Board element for column " + std::string(id.value()));
            Board[static_cast<size_t>(c)] = card_file::Resolve(element.text().get());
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
void Reject(const std::string& why, bool keepFile) {
    Debug::LogError("ERROR: " + why);
    General::ChosenGame = -1;
    General::GameWasLoaded = false;
    DealNumber::Current.reset();
    Demo::UsedThisGame = false;
    General::ClearGame();
    General::Cards.clear();
    General::Board.fill(nullptr);
    if (keepFile) std::rename(General::SavedGamePath.c_str(), (General::SavedGamePath + ".rejected").c_str());
}

}  // namespace

void General::LoadGame() {
    if (SavedGamePath.empty()) SavedGamePath = platform::Files::PersistentDataPath() + "/game.xml";
    if (!platform::Files::FileExists(SavedGamePath)) return;
    std::string text, error;
    pugi::xml_document document;
    if (!platform::Files::ReadAllText(SavedGamePath, text, error) || !platform::ParseXml(text, document, error)) {
        ChosenGame = -1;
        Debug::LogError("ERROR Xml: " + error);
        return;
    }
    try {
        const pugi::xml_node game = document.document_element();
        if (std::string_view(game.name()) != "game") throw std::runtime_error("the root element is not game");
        ChosenGame = platform::ParseIntOrZero(Required(game, "ChosenGame").text().get());
        if (ChosenGame <= 0) return;
        GameWasLoaded = true;
        if (!Me) throw std::runtime_error("no game controller to build the cards");
        Me->InitColors(ChosenGame);
        InitBoard();

        const pugi::xml_node cards = Required(game, "Cards");
        int count = 0;
        for (const pugi::xml_node& c : cards.children("Card")) {
            (void)c;
            ++count;
        }
        if (count > 114) {
            ChosenGame = -1;
            Debug::LogError("ERROR - Saved game have incorect number of cards: " + std::to_string(count));
            Reject("the saved game was set aside", true);
            return;
        }
        if (count < 114) {
            Reject("the saved game has " + std::to_string(count) + " cards instead of 114", true);
            return;
        }
        bool everyCardRead = true;
        for (PlayingCard* card : Cards) everyCardRead = card_file::Load(*card, cards) && everyCardRead;
        if (!everyCardRead) {
            Reject("a card of the saved game could not be read", true);
            return;
        }
        ShuffleCards();
        LoadBoardElements(Required(game, "BoardElements"));
        History::Load(Required(game, "History"));
        AddCards::licz = platform::ParseIntOrZero(Required(game, "AdditionalCardsCounter").text().get());
        PlayingCard::GatherCounter = platform::ParseIntOrZero(Required(game, "GatherCounter").text().get());
        PointsMenager::Load(platform::ParseIntOrZero(Required(game, "Points").text().get()));
        MovesMenager::Load(platform::ParseIntOrZero(Required(game, "Moves").text().get()));
        TimeMenager::Load(platform::TimeSpan::Parse(Required(game, "GameTime").text().get()));
        // Optional: a file without it holds a deal of unknown number.
        const pugi::xml_node deal = game.child("Deal");
        std::uint32_t number = 0;
        if (deal && DealNumber::Parse(platform::TrimWhiteSpace(deal.text().get()), number))
            DealNumber::Current = number;
        else
            DealNumber::Current.reset();
        Demo::UsedThisGame = deal && platform::ParseBoolOrFalse(deal.attribute("Demo").value());
    } catch (const std::exception& failure) {
        Reject(failure.what(), true);
        return;
    }
    if (const std::string wrong = table_invariants::Check(); !wrong.empty()) {
        Reject("the saved game is inconsistent: " + wrong, true);
        return;
    }
    if (const std::string wrong = card_file::CheckHistory(); !wrong.empty()) Reject(wrong, true);
}
