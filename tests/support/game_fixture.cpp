// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/game_fixture.h"

#include <algorithm>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "cards/suits.h"
#include "game/assist/solver_link.h"
#include "game/controller/general.h"
#include "game/game.h"
#include "game/scene/table_scene.h"
#include "layout/refresh_cards_positions.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "scoring/time_menager.h"
#include "testing/state_reset.h"
#include "ui/windows_menager.h"

namespace {

// Builds a game on the headless backend, lays out exact tables and plays on them with a simulated
// pointer. Card words become Tokens, then cards linked into columns; the column readers follow
// those links from General::Board back to text or a count. SetUp runs StartProgram first, because
// dealing, arranging and tapping all need its backend and the static game state it resets.
struct Token {
    int suit = 4, value = 1;
    bool faceUp = true;
};

// Takes the word apart from both ends: "#10H" loses its '#' and becomes face down, 'H' gives suit
// 3, and the remaining "10" goes through std::stoi. A suit letter other than C, D or H gives 4.
// The word must hold a suit letter, and a rank that is neither a letter handled here nor a number
// makes std::stoi throw.
Token Parse(std::string text) {
    Token t;
    if (!text.empty() && text[0] == '#') {
        t.faceUp = false;
        text.erase(0, 1);
    }
    const char suit = text.back();
    text.pop_back();
    t.suit = suit == 'C' ? 1 : suit == 'D' ? 2 : suit == 'H' ? 3 : 4;
    if (text == "A")
        t.value = 1;
    else if (text == "J")
        t.value = 11;
    else if (text == "Q")
        t.value = 12;
    else if (text == "K")
        t.value = 13;
    else
        t.value = std::stoi(text);
    return t;
}

std::string Face(int suit, int value) {
    return suits::FaceName(suit, value);
}

// The reverse of Parse: a face-down card of suit 3 and value 10 gives "#10H". Value and colour
// index the arrays directly, so they must stay within 0 to 13 and 0 to 4.
std::string Text(const PlayingCard* card) {
    static const char* ranks[] = {"",  "A", "2", "3",  "4", "5", "6",
                                  "7", "8", "9", "10", "J", "Q", "K"};
    static const char suits[] = {'?', 'C', 'D', 'H', 'S'};
    std::string out = card->Visible() ? "" : "#";
    out += ranks[card->Value()];
    out += suits[card->Color()];
    return out;
}

}  // namespace

void GameTest::SetUp() {
    StartProgram([] { platform::Random::Seed(20261223); });
}

void GameTest::StartProgram(const std::function<void()>& beforeStart) {
    backend.reset();
    testing_support::ResetProcessState();
    Game::Create();  // a fresh game: nothing of the last test's game is left
    SolverLink::Enabled() = withSolver;
    SolverLink::IdlePriority() = false;  // a loaded machine must not starve the searches waited for
    platform::Files::SetPersistentDataPath(dataDir.str());
    // A killed program keeps what it wrote; only a power cut needs the flush, and no test makes
    // one.
    platform::Files::SetFlushToDisk(false);
    backend = std::make_unique<platform::headless::HeadlessBackend>();
    if (beforeStart) beforeStart();
    platform::Runtime::Get().LoadScene(table_scene::Build);
    backend->Step();
}

void GameTest::TearDown() {
    testing_support::ResetProcessState();
}

// The deal comes from the generator as it stands, so a test that wants a particular deal seeds it
// just before this call.
void GameTest::NewGame(int suits) {
    WindowsMenager::CloseActiveWindow();  // as the variant buttons do
    General::InitGame(suits);
    backend->Settle();
}

namespace {
// Runs of spaces give no empty words, which Parse could not take, and an empty text gives no
// words, hence an empty column.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find(' ', pos);
        const std::string word =
            text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        if (!word.empty()) words.push_back(word);
    }
    return words;
}
}  // namespace

void GameTest::ArrangeTable(const std::vector<std::string>& columns, int suits,
                            const std::vector<std::string>& stockDeals) {
    WindowsMenager::CloseActiveWindow();
    General::ChosenCard() = nullptr;  // as a new game drops it
    General::ClearGame();
    General::Cards().clear();
    PlayingCard::CountersReset();
    General::ChosenGame() = suits;
    General::InitBoard();
    for (size_t c = 0; c < columns.size() && c < 10; ++c) {
        for (const std::string& word : Words(columns[c])) {
            const Token t = Parse(word);
            PlayingCard* card =
                General::Own(new PlayingCard(t.suit, t.value, Face(t.suit, t.value)));
            card->SetVisible(t.faceUp);
            card->Instantiate(static_cast<int>(c));
        }
    }
    // Cards that are neither on the table nor in the stock fill the list up to entry 54
    // (the ten placeholders, at its start for now, move to its end below).
    while (!stockDeals.empty() && General::Cards().size() < 64)
        General::Own(new PlayingCard(2, 2, "Karo2"));
    const int deals = static_cast<int>(stockDeals.size());
    for (int g = 0; g < deals; ++g) {
        const std::vector<std::string> words =
            Words(stockDeals[static_cast<size_t>(deals - 1 - g)]);
        for (int k = 0; k < 10; ++k) {
            const Token t =
                Parse(k < static_cast<int>(words.size()) ? words[static_cast<size_t>(k)] : "2D");
            PlayingCard* card =
                General::Own(new PlayingCard(t.suit, t.value, Face(t.suit, t.value)));
            card->IsAdditionalCard = true;
            card->Instantiate(AddCards::StockPlace(g, k));
        }
    }
    // The placeholders go behind the cards, as in a dealt game.
    std::rotate(General::Cards().begin(), General::Cards().begin() + 10, General::Cards().end());
    PlayingCard::ValueForDelay() = 0;
    AddCards::licz() = deals - 1;
    for (int c = 0; c < 10; ++c) RefreshCardsPositions{General::Board()[static_cast<size_t>(c)]};
    TimeMenager::ResumeTimer();
    // As a deal does: the saver and the solver link learn of the table laid out.
    Game::Current().changes.Tell(GameChange::TableChanged);
    backend->Settle();
}

std::string GameTest::ColumnText(int column) {
    std::vector<std::string> words;
    for (PlayingCard* card = General::Board()[static_cast<size_t>(column)];
         card && card->Value() > 0; card = card->before)
        words.insert(words.begin(), Text(card));
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

PlayingCard* GameTest::CardAt(int column, int fromTop) {
    PlayingCard* card = General::Board()[static_cast<size_t>(column)];
    for (int i = 0; i < fromTop && card; ++i) card = card->before;
    return card;
}

int GameTest::ColumnLength(int column) {
    int n = 0;
    for (PlayingCard* card = General::Board()[static_cast<size_t>(column)];
         card && card->Value() > 0; card = card->before)
        ++n;
    return n;
}

void GameTest::TapAt(float x, float y) {
    backend->PressAtTable(x, y);
    backend->Release();
}

namespace {
// A point of the card that no card lying on it covers: the middle of its visible strip.
float VisibleY(const PlayingCard* card) {
    // With this card at y 0 and the next at -0.3, the top edges are 0.7 and 0.4, so the point is
    // 0.55.
    const float top = card->CardPosition().y + 0.7f;
    if (!card->next) return card->CardPosition().y;
    return (top + card->next->CardPosition().y + 0.7f) / 2;
}
}  // namespace

void GameTest::Tap(PlayingCard* card) {
    TapAt(card->CardPosition().x, VisibleY(card));
}

// The pointer, not the card's centre, ends at (toX, toY), since the path starts from the visible
// strip.
void GameTest::Drag(PlayingCard* card, float toX, float toY) {
    const platform::Vector3 p = card->CardPosition();
    const float fromY = VisibleY(card);
    backend->PressAtTable(p.x, fromY);
    // Gives the press a frame of its own before the pointer moves.
    backend->Step();
    const int steps = 6;
    for (int i = 1; i <= steps; ++i) {
        // Runs from 1/6 to exactly 1; without the cast, integer division would give 0 until the
        // last step.
        const float t = static_cast<float>(i) / steps;
        backend->MoveAtTable(p.x + (toX - p.x) * t, fromY + (toY - fromY) * t);
    }
    backend->Step();
    backend->Release();
}
