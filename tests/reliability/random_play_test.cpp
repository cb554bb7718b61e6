// SPDX-License-Identifier: GPL-3.0-or-later
// Thousands of seeded action sequences through the real input paths: presses, taps and drags,
// deals, undos, hints, the pause menu (continue, restart, give up, menu), new games, the
// settings window, and saves reloaded into a fresh process. After every action the table
// must be consistent. A failure names the seed and the shortest failing prefix of actions.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/controller/table_invariants.h"
#include "game/scene/table_scene.h"
#include "hints/hint.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "scoring/moves_menager.h"
#include "support/game_fixture.h"
#include "testing/state_reset.h"
#include "ui/settings.h"
#include "ui/windows_menager.h"

namespace {

const char* kActionNames[] = {
    "tap a card",    "drag a run", "deal",     "undo",     "hint",
    "tap the table", "pause menu", "new game", "settings", "save and reload in a new process"};
constexpr int kActionKinds = 10;

}  // namespace

class RandomPlayFixture : public GameTest {
  protected:
    platform::Runtime& rt() { return platform::Runtime::Get(); }

    // Lets moves land and pending windows show, quickly: frames of a tenth of a second.
    void Quiesce() {
        for (int i = 0; i < 80; ++i) {
            const bool windowPending =
                WindowsMenager::_ActiveWindow() &&
                WindowsMenager::_ActiveWindow()->position() != WindowsMenager::VisiblePosition;
            if (rt().animations().CountMoving() == 0 && !windowPending) return;
            backend->Step(0.1f);
        }
    }
    bool Click(const std::string& name) { return backend->ClickButton(name); }
    bool ClickAction(const std::string& action, int argument = -1) {
        for (platform::GameObject* o : rt().scene().Objects()) {
            const auto* b = o->GetComponent<platform::Button>();
            if (b && b->action == action && (argument < 0 || b->argument == argument) &&
                Click(o->name()))
                return true;
        }
        return false;
    }
    // Any card of the table, chosen by r.
    PlayingCard* SomeCard(std::mt19937& r) {
        if (General::Cards().empty()) return nullptr;
        return General::Cards()[r() % General::Cards().size()];
    }
    void ReloadInANewProcess() {
        General::SaveGame();
        StartProgram();
        ClickAction("ContinueFromStartMenu");
    }
    void StartIfNoGame(std::mt19937& r) {
        if (General::ChosenGame() > 0) return;
        WindowsMenager::OpenStartWindow();
        Quiesce();
        const int suits[] = {1, 2, 4};
        if (Click("NewGameButton")) ClickAction("ChoseColors", suits[r() % 3]);
    }

    void Act(int kind, std::mt19937& r) {
        switch (kind) {
            case 0:
                if (PlayingCard* c = SomeCard(r); c && c->ActiveObject) Tap(c);
                break;
            case 1: {
                // Half the drags follow a hint, so that the games really move on.
                PlayingCard* from = General::Board()[r() % 10];
                PlayingCard* to = General::Board()[r() % 10];
                if (!Hint::AllElements().empty() && r() % 2) {
                    const HintElement& e = Hint::AllElements()[r() % Hint::AllElements().size()];
                    from = e.What();
                    to = e.Where();
                }
                if (from && to && from->Value() > 0 && from->ActiveObject) {
                    PlayingCard* head = from->FindMovable();
                    Drag(head, to->CardPosition().x, to->CardPosition().y - 0.3f);
                }
                break;
            }
            case 2:
                if (PlayingCard* top = AddCards::NextStockCard())
                    TapAt(top->CardPosition().x, top->CardPosition().y);
                break;
            case 3:
                Click("UndoButton");
                break;
            case 4:
                Click("HintButton");
                break;
            case 5:
                TapAt(0, -3.3f);
                break;
            case 6:
                if (Click("PauseButton")) {
                    Quiesce();
                    const char* choices[] = {"ContinueButton", "RestartButton", "GiveUpButton",
                                             "MenuButton"};
                    const std::string choice = choices[r() % 4];
                    Click(choice);
                    Quiesce();
                    if (choice == "RestartButton" || choice == "GiveUpButton")
                        Click(r() % 2 ? "YesButton" : "NoButton");
                    if (choice == "MenuButton") ClickAction("ContinueFromStartMenu");
                }
                break;
            case 7:
                WindowsMenager::OpenStartWindow();
                Quiesce();
                if (Click("NewGameButton")) {
                    Quiesce();
                    Click("YesButton");
                    Quiesce();
                    const int suits[] = {1, 2, 4};
                    ClickAction("ChoseColors", suits[r() % 3]);
                }
                break;
            case 8:
                WindowsMenager::OpenStartWindow();
                Quiesce();
                if (Click("SettingsButton")) {
                    ClickAction("ChoseBack", 1 + static_cast<int>(r() % 3));
                    ClickAction("ChoseBackground", 1 + static_cast<int>(r() % 3));
                    if (r() % 2) ClickAction("ChangeVolume");
                    Click("MenuInSettingsButton");
                    Quiesce();
                    ClickAction("ContinueFromStartMenu");
                }
                break;
            case 9:
                ReloadInANewProcess();
                break;
        }
        Quiesce();
    }

    // Plays `actions` actions of the seed; "" when every state was consistent, otherwise what
    // broke, after which action.
    int counted = 0;  // moves and undos made, over all sequences
    std::string Play(std::uint32_t seed, int actions, std::vector<int>& done) {
        platform::Random::Seed(seed);
        std::mt19937 r(seed);
        StartIfNoGame(r);
        Quiesce();
        static const int weights[kActionKinds] = {30, 30, 8, 10, 6, 4, 4, 2, 2, 2};
        std::discrete_distribution<int> pick(std::begin(weights), std::end(weights));
        for (int i = 0; i < actions; ++i) {
            const int kind = pick(r);
            done.push_back(kind);
            const int movesBefore = MovesMenager::Value();
            Act(kind, r);
            if (MovesMenager::Value() > movesBefore) counted += MovesMenager::Value() - movesBefore;
            StartIfNoGame(r);
            if (General::ChosenGame() > 0 && General::Cards().size() != 114)
                return "a game in progress without its 114 cards";
            if (General::Cards().size() == 114)
                if (std::string wrong = table_invariants::Check(); !wrong.empty()) return wrong;
        }
        return "";
    }
};

// The thousand sequences run in four quarters, so that the quarters can run side by side.
class RandomPlayTest : public RandomPlayFixture, public ::testing::WithParamInterface<int> {};

TEST_P(RandomPlayTest, thousandsOfSeededActionSequences_keepTheTableConsistent) {
    const int sequences = 250, actions = 30;
    const std::uint32_t first = 1 + static_cast<std::uint32_t>(GetParam() * sequences);
    int played = 0, moves = 0, reloads = 0;
    for (std::uint32_t seed = first; seed < first + sequences; ++seed) {
        std::filesystem::remove(dataDir.str() + "/game.xml");
        StartProgram();
        std::vector<int> done;
        const std::string wrong = Play(seed, actions, done);
        played += static_cast<int>(done.size());
        reloads += static_cast<int>(std::count(done.begin(), done.end(), 9));
        if (!wrong.empty()) {
            // Every state is checked, so the actions up to the failing one are the shortest
            // prefix that fails.
            std::ostringstream steps;
            for (int kind : done) steps << "\n  " << kActionNames[kind];
            FAIL() << "seed " << seed << " broke after " << done.size() << " actions: " << wrong
                   << steps.str();
        }
    }
    moves = counted;
    RecordProperty("actions", played);
    std::printf(
        "random play: %d actions in %d sequences (%d counted moves and undos, %d reloads), no "
        "inconsistent table\n",
        played, sequences, moves, reloads);
    EXPECT_GT(moves, sequences * 3);  // the sequences really play
}

INSTANTIATE_TEST_SUITE_P(Quarters, RandomPlayTest, ::testing::Range(0, 4));
