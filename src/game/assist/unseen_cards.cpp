// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/assist/unseen_cards.h"

#include <string>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/game.h"
#include "platform/controls.h"
#include "platform/runtime.h"
#include "ui/settings.h"
#include "ui/touch_words.h"
#include "ui/windows_menager.h"

// Tallies, by suit and rank, the cards that lie face down in the columns or still wait in the
// stock, and shows the tally as a grid on a panel. Start builds the panel once, hidden, and gives
// its labels names; Update later finds them by those names and fills them from Count. The open
// flag lives in the current game's coach: Toggle only flips it, and Update decides from it, and
// from the state of the game, whether the panel is shown.
bool& UnseenCards::Open() {
    return Game::Current().coach.Open;
}

namespace {

constexpr platform::Vector3 PanelPlace{0, -2.45f, -0.7f};
constexpr float RankStep = 0.5f;
constexpr float FirstRankX = -2.85f;
constexpr float SuitX = -3.45f;
constexpr float HeaderY = 0.42f;
constexpr float FirstRowY = 0.08f;
constexpr float RowStep = 0.32f;
constexpr platform::Color Ink{0.16f, 0.13f, 0.09f, 1};
constexpr platform::Color Red{0.75f, 0.1f, 0.1f, 1};

// The rows from the top: spades, hearts, diamonds, clubs (as the suits number 4, 3, 2, 1).
constexpr int RowSuits[4] = {4, 3, 2, 1};
// Indexed by suit number, and RankNames by rank, both from 1; entry 0 only fills the gap.
const char* const SuitSymbols[5] = {"", "♣", "♦", "♥", "♠"};
const char* const RankNames[14] = {"",  "A", "2", "3",  "4", "5", "6",
                                   "7", "8", "9", "10", "J", "Q", "K"};

platform::TextLabel* AddLabel(platform::GameObject* parent, const std::string& name,
                              platform::Vector3 at, float width, bool bold) {
    platform::GameObject* o = platform::Runtime::Get().scene().CreateObject(name, parent);
    o->SetLocalPosition(at);
    auto* label = o->AddComponent<platform::TextLabel>();
    label->fontSize = 0.2f;
    label->size = {width, 0.3f};
    label->color = Ink;
    label->bold = bold;
    return label;
}

// A null object or one without a label is skipped silently. The scene is not marked as changed
// here, so the caller has to do that after its last text.
void SetText(platform::GameObject* object, const std::string& text, platform::Color color) {
    if (!object) return;
    auto* label = object->GetComponent<platform::TextLabel>();
    if (!label) return;
    label->text = text;
    label->color = color;
}

// Returns the first match, so label names must be unique under the root. A name spelled
// differently in Start and Update gives null, and SetText then leaves that label as it was.
platform::GameObject* Child(platform::GameObject* root, const std::string& name) {
    for (platform::GameObject* o : root->Hierarchy())
        if (o->name() == name) return o;
    return nullptr;
}

}  // namespace

UnseenCards::Counts UnseenCards::Count() {
    Counts counts{};
    if (General::ChosenGame() <= 0) return counts;
    auto add = [&counts](const PlayingCard* card) {
        const int suit = card->Color(), rank = card->Value();
        // The range check keeps a placeholder or odd value from indexing outside the table. Row 0
        // and column 0 thus stay zero, which lets Total sum the whole array.
        if (suit >= 1 && suit <= 4 && rank >= 1 && rank <= 13) ++counts[suit][rank];
    };
    // The face-down cards of each column, walked down from its top to its placeholder.
    for (const PlayingCard* top : General::Board()) {
        // The step limit ends the walk even if the chain of cards were to loop back on itself.
        int steps = 0;
        for (const PlayingCard* card = top;
             card && card->Value() >= 1 && steps <= PlayingCard::MaxChainLength;
             card = card->before, ++steps)
            if (!card->Visible()) add(card);
    }
    // The stock's groups still to deal: entries 54 on of the cards, ten a group.
    for (int g = 0; g <= AddCards::licz(); ++g)
        for (int k = 0; k < 10; ++k) {
            // With licz() at 4 the loops cover entries 54 to 103, at 0 only 54 to 63, and below 0
            // none.
            const std::size_t index = static_cast<std::size_t>(54 + 10 * g + k);
            if (index < General::Cards().size() && General::Cards()[index]->IsAdditionalCard)
                add(General::Cards()[index]);
        }
    return counts;
}

int UnseenCards::Total(const Counts& counts) {
    int total = 0;
    for (const auto& suit : counts)
        for (int n : suit) total += n;
    return total;
}

void UnseenCards::Toggle() {
    Open() = !Open();
    platform::Runtime::Get().scene().MarkChanged();
}

void UnseenCards::Start() {
    platform::Scene& scene = platform::Runtime::Get().scene();
    platform::GameObject* root = scene.CreateObject("UnseenPanel");
    root->layer = 5;
    root->SetPosition(PanelPlace);
    auto* image = root->AddComponent<platform::Image>();
    image->sprite = "panel";
    image->size = {7.8f, 2.2f};
    image->raycastTarget = true;
    // A press on the panel closes it, so that it never keeps the cards under it from the player.
    auto* button = root->AddComponent<platform::Button>();
    button->action = "ToggleUnseenCards";
    button->size = image->size;
    AddLabel(root, "UnseenTitle", {0, 0.8f, -0.01f}, 7.4f, true);
    // Ranks run left to right: the ace sits at x = -2.85 and the king at -2.85 + 0.5 * 12 = 3.15.
    // The count cells below use the same formula, so they line up with this header.
    for (int r = 1; r <= 13; ++r)
        AddLabel(root, std::string("UnseenRank") + RankNames[r],
                 {FirstRankX + RankStep * static_cast<float>(r - 1), HeaderY, -0.01f}, 0.5f, true)
            ->text = RankNames[r];
    for (int row = 0; row < 4; ++row) {
        const int suit = RowSuits[row];
        const float y = FirstRowY - RowStep * static_cast<float>(row);
        AddLabel(root, "UnseenSuit" + std::to_string(suit), {SuitX, y, -0.01f}, 0.5f, true);
        for (int r = 1; r <= 13; ++r)
            AddLabel(root, "Unseen" + std::to_string(suit) + "_" + std::to_string(r),
                     {FirstRankX + RankStep * static_cast<float>(r - 1), y, -0.01f}, 0.5f, false);
    }
    root->SetActive(false);
    panel_ = root;
}

void UnseenCards::Update() {
    platform::Runtime& rt = platform::Runtime::Get();
    platform::GameObject* root = panel_.get();
    if (!root) return;
    // Any window (the start window, a question, the settings) closes the panel: it belongs to
    // the table in play, and the player opens it again there.
    if (WindowsMenager::_ActiveWindow() || WindowsMenager::_ActivePopUp() ||
        Settings::OpenedWindow())
        Open() = false;
    // A time scale of 0 hides the panel but leaves Open() set, so it comes back when time runs
    // again; a window clears the flag for good.
    const bool show = Open() && General::ChosenGame() > 0 && rt.timeScale() > 0;
    if (show != shown_) {
        root->SetActive(show);
        shown_ = show;
        rt.scene().MarkChanged();
    }
    if (!show) return;
    const Counts counts = Count();
    // The labels keep their texts while hidden, so they are rewritten only when the tally or the
    // variant differs. The variant is compared too because it decides which rows are filled, even
    // with equal counts.
    if (counts == shownCounts_ && shownVariant_ == General::ChosenGame()) return;
    shownCounts_ = counts;
    shownVariant_ = General::ChosenGame();
    SetText(Child(root, "UnseenTitle"),
            "Cards not yet seen: " + std::to_string(Total(counts)) + "  " +
                TouchWords::UnseenCardsCloses(),
            Ink);
    // The rows of the suits in play, from the top; the others stay empty.
    const int suitsInPlay = General::ChosenGame();
    for (int row = 0; row < 4; ++row) {
        const int suit = RowSuits[row];
        // The variant number serves as the number of suits: 1 fills only the spades row, 2 adds
        // hearts, 4 fills all, which is why the order of RowSuits matters.
        const bool inPlay = row < suitsInPlay;
        const platform::Color colour = suit == 2 || suit == 3 ? Red : Ink;
        SetText(Child(root, "UnseenSuit" + std::to_string(suit)), inPlay ? SuitSymbols[suit] : "",
                colour);
        for (int r = 1; r <= 13; ++r) {
            const int n = counts[suit][r];
            // A suit in play shows a dot for a count of zero, which sets it apart from the blank
            // cells of a suit not in play.
            SetText(Child(root, "Unseen" + std::to_string(suit) + "_" + std::to_string(r)),
                    !inPlay ? ""
                    : n     ? std::to_string(n)
                            : "·",
                    colour);
        }
    }
    rt.scene().MarkChanged();
}
