// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/assist/solver_link.h"
#include "game/controller/general.h"
#include "game/controller/table_invariants.h"
#include "game/scene/table_scene.h"
#include "hints/hint.h"
#include "history/history.h"
#include "log/debug.h"
#include "platform/console.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "save/card_file.h"
#include "save/data_file.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "scoring/time_menager.h"
#include "support/decimal_comma_locale.h"
#include "support/game_fixture.h"
#include "support/table_snapshot.h"
#include "support/written_file.h"
#include "testing/state_reset.h"
#include "ui/settings.h"

namespace {

std::string Read(const std::string& path) {
    return ReadWrittenFile(path);
}

void Write(const std::string& path, const std::string& text) {
    data_file::WaitUntilWritten();  // a pending save would land on top
    std::ofstream(path, std::ios::binary) << text;
}

const std::string kBom = "\xEF\xBB\xBF";
const std::string kDeclaration = kBom + "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

}  // namespace

class GameFileTest : public GameTest {
  protected:
    std::string GamePath() const { return dataDir.str() + "/game.xml"; }

    // A fresh process: nothing but the files in the data directory carries over. Its error
    // lines are collected in errors.
    void Restart() {
        errors.clear();
        StartProgram([this] { CaptureErrors(); });
    }
    // Plays a few moves and deals of a seeded game, with undo steps of every kind.
    void PlaySome() {
        NewGame(2);
        AddCards::MoveAdditionalCards();
        for (int done = 0, tries = 0; done < 6 && tries < 40; ++tries) {
            for (const HintElement& e : Hint::AllElements()) {
                if (e.What()->TryMove(e.Where())) {
                    ++done;
                    break;
                }
            }
            if (Hint::AllElements().empty()) AddCards::MoveAdditionalCards();
        }
        backend->Settle();
        backend->RunSeconds(2.5f);
    }
    std::vector<std::string> errors;
    void CaptureErrors() {
        Debug::isDebugBuild = true;
        platform::Console::SetSink([this](platform::ConsoleLevel level, const std::string& text) {
            if (level == platform::ConsoleLevel::Error) errors.push_back(text);
        });
    }
    TempDir localeDir;
};

TEST_F(GameFileTest, noGameInProgress_writesOnlyTheVariant) {
    General::SaveGame();
    EXPECT_EQ(Read(GamePath()), kDeclaration + "<game><ChosenGame>-1</ChosenGame></game>");
    Restart();
    EXPECT_EQ(General::ChosenGame(), -1);
    EXPECT_TRUE(General::Cards().empty());
}

TEST_F(GameFileTest, fileBytes_emptyHistory_dealStep_placeholderAsFrom) {
    ArrangeTable({"5S", "6H"}, 2, {"2C 2C 2C 2C 2C 2C 2C 2C 2C 2C"});
    TimeMenager::Reset();  // the clock at zero
    General::SaveGame();
    std::string text = Read(GamePath());
    EXPECT_EQ(text.substr(0, kDeclaration.size() + 6), kDeclaration + "<game>");
    EXPECT_NE(
        text.find("<ChosenGame>2</ChosenGame><AdditionalCardsCounter>0</AdditionalCardsCounter>"
                  "<GatherCounter>0</GatherCounter><Moves>0</Moves><GameTime>00:00:00</GameTime>"
                  "<Points>1000</Points><BoardElements><Board ID=\"0\">"),
        std::string::npos);
    EXPECT_NE(text.find("</BoardElements><History /><Cards>"), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);

    ASSERT_TRUE(CardAt(0)->TryMove(CardAt(1)));  // empties column 0: its placeholder is _From
    AddCards::MoveAdditionalCards();
    General::SaveGame();
    text = Read(GamePath());
    EXPECT_NE(
        text.find(
            "<History><StepPartHistory><_PickedCard>null</_PickedCard><_From>null</_From>"
            "<_visible>False</_visible><_PickedCardsAreAdditional>True</_PickedCardsAreAdditional>"
            "</StepPartHistory><StepPartHistory><_PickedCard>" +
            General::Board()[1]->before->ID() +
            "</_PickedCard><_From>104</_From><_visible>False</_visible>"
            "<_PickedCardsAreAdditional>False</_PickedCardsAreAdditional></StepPartHistory></"
            "History>"),
        std::string::npos);
    EXPECT_NE(text.find("<Card ID=\"104\"><before>null</before><next>"), std::string::npos);
    EXPECT_NE(
        text.find(
            "<_position>(-5.4, 1, 0)</_position><_TableColumn>0</_TableColumn><_Value>-10</_Value>"
            "<_CardColor>-1</_CardColor><_shadow>False</_shadow><_visible>False</_visible>"
            "<IsAdditionalCard>False</IsAdditionalCard><IsGather>False</IsGather></Card>"),
        std::string::npos);
}

// A save and a load in a fresh process restore everything, and the undo goes on from there.
TEST_F(GameFileTest, roundTripInANewProcess) {
    PlaySome();
    const auto before = TableSnapshot();
    const int points = PointsMenager::Value(), moves = MovesMenager::Value();
    const auto time = TimeMenager::GetTimer();
    const size_t steps = History::StepsHistory().size();
    General::SaveGame();
    const std::string saved = Read(GamePath());
    // What the undo does in the original process...
    History::Back();
    backend->Settle();
    const auto undoneHere = TableSnapshot();

    // The undo was saved too; the new process reads the game as it stood before it.
    Write(GamePath(), saved);
    Restart();
    ASSERT_EQ(General::ChosenGame(), 2);
    EXPECT_TRUE(General::GameWasLoaded());
    EXPECT_EQ(SnapshotDifference(TableSnapshot(), before), "");
    EXPECT_EQ(PointsMenager::Value(), points);
    EXPECT_EQ(MovesMenager::Value(), moves);
    EXPECT_EQ(TimeMenager::GetTimer(), time);
    EXPECT_EQ(History::StepsHistory().size(), steps);
    for (const PlayingCard* card : General::Cards()) {
        if (card->Value() < 1) continue;
        EXPECT_EQ(card->ActiveObject->position(), card->CardPosition()) << card->ToString();
    }
    // ...it does the same after the load.
    History::Back();
    backend->Settle();
    EXPECT_EQ(SnapshotDifference(TableSnapshot(), undoneHere), "");
}

TEST_F(GameFileTest, stockOrderSurvives_evenWithSharedShuffleKeys) {
    NewGame(4);
    std::map<int, int> keys;
    for (const PlayingCard* c : General::Cards()) ++keys[c->ShuffleID];
    ASSERT_TRUE(std::any_of(keys.begin(), keys.end(), [](auto& k) { return k.second > 1; }));
    std::vector<std::string> order;
    for (const PlayingCard* c : General::Cards()) order.push_back(c->ID());
    General::SaveGame();
    Restart();
    std::vector<std::string> loaded;
    for (const PlayingCard* c : General::Cards()) loaded.push_back(c->ID());
    EXPECT_EQ(loaded, order);
}

TEST_F(GameFileTest, positionsUnderADecimalCommaLocale) {
    ArrangeTable({"#5S 6H"}, 4);
    if (!UseDecimalCommaLocale(localeDir))
        GTEST_SKIP() << "no decimal-comma locale could be made (localedef missing)";
    General::SaveGame();
    UseClassicLocale();
    EXPECT_NE(Read(GamePath()).find("<_position>(-5.4, 0.85, -0.02)</_position>"),
              std::string::npos);
}

TEST_F(GameFileTest, damagedFiles_areRejectedWithTheRightMessage) {
    PlaySome();
    General::SaveGame();
    const std::string good = Read(GamePath());
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    // The same file with one field of one card changed.
    auto inCard = [&](const std::string& id, const std::string& field, const std::string& value) {
        std::string text = good;
        const size_t open =
            text.find("<" + field + ">", text.find("<Card ID=\"" + id + "\">")) + field.size() + 2;
        text.replace(open, text.find('<', open) - open, value);
        return text;
    };
    // Column 0 with all its cards face down, its top too: the face-down cards lie in order.
    std::string allFaceDown = good;
    for (const PlayingCard* c = General::Board()[0]; c && c->Value() >= 1; c = c->before) {
        const size_t open =
            allFaceDown.find("<_visible>", allFaceDown.find("<Card ID=\"" + c->ID() + "\">")) + 10;
        allFaceDown.replace(open, allFaceDown.find('<', open) - open, "False");
    }
    const size_t lastCard = good.rfind("<Card ID=");
    const std::string extraCard =
        good.substr(lastCard, good.find("</Card>", lastCard) + 7 - lastCard);
    struct Case {
        const char* name;
        std::string text;
        std::string message;  // the start of the error line
        bool setAside;
    };
    const Case cases[] = {
        {"115 cards", replace("</Cards>", extraCard + "</Cards>"),
         "ERROR - Saved game have incorect number of cards: 115", true},
        {"an empty file", "", "ERROR Xml: ", true},
        {"a variant that is not a number",
         replace("<ChosenGame>2</ChosenGame>", "<ChosenGame>two</ChosenGame>"), "", false},
        {"113 cards", replace(extraCard, ""), "ERROR: the saved game has 113 cards", true},
        {"a missing counter", replace("<GatherCounter>0</GatherCounter>", ""),
         "ERROR: the saved game has no element", true},
        {"a stock counter out of range",
         replace("<AdditionalCardsCounter>", "<AdditionalCardsCounter>7"),
         "ERROR: the saved game is inconsistent", true},
        {"a removed-suit counter that does not match",
         replace("<GatherCounter>0", "<GatherCounter>3"), "ERROR: the saved game is inconsistent",
         true},
        {"a column top that is not the top", replace("<Board ID=\"3\">", "<Board ID=\"3\">104"),
         "ERROR: the saved game is inconsistent", true},
        {"a variant of three suits", replace("<ChosenGame>2<", "<ChosenGame>3<"),
         "ERROR: the saved game is of a variant with 3 suits", true},
        {"a variant of 99 suits", replace("<ChosenGame>2<", "<ChosenGame>99<"),
         "ERROR: the saved game is of a variant with 99 suits", true},
        {"a card whose value is not the one its ID gives (two identical cards)",
         inCard("0", "_Value", "2"), "ERROR: card 0 has the value 2", true},
        {"a suit 9", inCard("7", "_CardColor", "9"), "ERROR: card 7 has the value", true},
        {"a face-down column top", allFaceDown, "ERROR: the saved game is inconsistent", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(GamePath(), c.text);
        std::filesystem::remove(GamePath() + ".rejected");
        Restart();
        EXPECT_LE(General::ChosenGame(), 0);
        EXPECT_TRUE(General::Cards().empty());
        if (c.message.empty()) {
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_FALSE(errors.empty());
            EXPECT_EQ(errors[0].substr(0, c.message.size()), c.message) << errors[0];
        }
        EXPECT_EQ(platform::Files::FileExists(GamePath() + ".rejected"), c.setAside);
        if (c.setAside) {
            EXPECT_TRUE(Read(GamePath() + ".rejected") == c.text);
        }
    }
}

TEST_F(GameFileTest, loopingLinks_areRejectedWithoutHanging) {
    NewGame(1);
    General::SaveGame();
    std::string text = Read(GamePath());
    // Make the placeholder of column 0 point at the top card of column 1: the chains cross.
    const std::string top1 = General::Board()[1]->ID();
    const size_t card104 = text.find("<Card ID=\"104\">");
    const size_t next = text.find("<next>", card104);
    text.replace(next, text.find("</next>", next) - next, "<next>" + top1);
    Write(GamePath(), text);
    Restart();
    EXPECT_EQ(General::ChosenGame(), -1);
    EXPECT_TRUE(platform::Files::FileExists(GamePath() + ".rejected"));
}

TEST_F(GameFileTest, failingSave_keepsTheOldFile_theGameRuns_andThePlayerIsToldUntilASaveSucceeds) {
    PlaySome();
    backend->Step();
    const std::string good = Read(GamePath());
    auto notice = [] {
        return platform::Runtime::Get()
            .scene()
            .Find("SaveNotice")
            ->GetComponent<platform::TextLabel>()
            ->text;
    };
    auto actionAndItsSave = [&] {
        MovesMenager::set_add(1);
        backend->Step();  // the saver hands the bytes over
        data_file::WaitUntilWritten();
        backend->Step();  // and shows the outcome
    };
    EXPECT_EQ(notice(), "");
    platform::Files::SimulateFullDiskAfter(100);
    actionAndItsSave();
    EXPECT_EQ(Read(GamePath()), good);
    EXPECT_EQ(notice(), "Your game could not be saved: No space left on device");
    EXPECT_EQ(General::ChosenGame(), 2);
    actionAndItsSave();
    EXPECT_EQ(notice(), "Your game could not be saved: No space left on device");
    platform::Files::SimulateFullDiskAfter(-1);
    actionAndItsSave();
    EXPECT_EQ(notice(), "");
    EXPECT_NE(Read(GamePath()), good);
    // A file where the data directory should be: the game still runs.
    Write(dataDir.str() + "/blocked", "x");
    platform::Files::SetPersistentDataPath(dataDir.str() + "/blocked");
    General::SavedGamePath() = dataDir.str() + "/blocked/game.xml";
    actionAndItsSave();
    EXPECT_EQ(notice().rfind("Your game could not be saved: ", 0), 0u);
    EXPECT_EQ(General::ChosenGame(), 2);
}

// Values out of range are clamped, and the counters saturate instead of overflowing.
TEST_F(GameFileTest, countersOutOfRange_areClamped_andSaturate) {
    PlaySome();
    General::SaveGame();
    std::string text = Read(GamePath());
    auto set = [&](const std::string& element, const std::string& value) {
        const size_t open = text.find("<" + element + ">") + element.size() + 2;
        text.replace(open, text.find('<', open) - open, value);
    };
    set("Moves", "2147483647");
    set("Points", "-2147483648");
    set("GameTime", "50000.00:00:00");
    Write(GamePath(), text);
    Restart();
    ASSERT_EQ(General::ChosenGame(), 2);
    EXPECT_EQ(MovesMenager::Value(), 10'000'000);
    EXPECT_EQ(PointsMenager::Value(), -10'000'000);
    EXPECT_EQ(TimeMenager::ContinuedGameTime(),
              platform::TimeSpan(100000LL * platform::TimeSpan::TicksPerHour));
    History::Back();
    EXPECT_EQ(MovesMenager::Value(), 10'000'000);
    EXPECT_EQ(PointsMenager::Value(), -10'000'000);
}

// A position that does not parse reads as (0, 0, 0); the game loads and the spacing places it.
TEST_F(GameFileTest, anUnparsablePosition_readsAsTheOrigin_andTheGameLoads) {
    PlaySome();
    General::SaveGame();
    std::string text = Read(GamePath());
    const std::string id = General::Board()[0]->ID();
    const size_t open = text.find("<_position>", text.find("<Card ID=\"" + id + "\">")) + 11;
    text.replace(open, text.find('<', open) - open, "(1,2;x");
    Write(GamePath(), text);
    Restart();
    ASSERT_EQ(General::ChosenGame(), 2);
    EXPECT_TRUE(errors.empty()) << errors[0];
    EXPECT_FALSE(platform::Files::FileExists(GamePath() + ".rejected"));
    ASSERT_TRUE(backend->ClickButton("ContinueButton") || true);
    EXPECT_EQ(table_invariants::Check(), "");
}

// One changed byte in an undo step would lose or duplicate cards on Undo: the history is played
// back at load, and one that does not play back is dropped alone. The game, its counters and
// clock load; the file as it was is kept aside.
TEST_F(GameFileTest, anUndoHistoryThatDoesNotPlayBack_isDropped_theGameLoads) {
    PlaySome();
    General::SaveGame();
    const std::string good = Read(GamePath());
    const int moves = MovesMenager::Value();
    // The text of the first (most recent) move step and of the deal step.
    const size_t moveStep = good.find("<StepPartHistory><_PickedCard>", good.find("<History>"));
    auto nthField = [&](const std::string& field, size_t from) {
        const size_t open = good.find("<" + field + ">", from) + field.size() + 2;
        return std::make_pair(open, good.find('<', open) - open);
    };
    auto with = [&](std::pair<size_t, size_t> where, const std::string& value) {
        std::string text = good;
        text.replace(where.first, where.second, value);
        return text;
    };
    const auto picked = nthField("_PickedCard", moveStep);
    const auto from = nthField("_From", moveStep);
    const std::string pickedId = good.substr(picked.first, picked.second);
    const std::string fromId = good.substr(from.first, from.second);
    // Another card of the table that is not the moved one: the top of a column the move left alone.
    std::string otherTop;
    for (const PlayingCard* top : General::Board())
        if (top->ID() != pickedId && top->ID() != fromId && top->Value() >= 1 && !top->next)
            otherTop = top->ID();
    const std::string dealStep =
        "<StepPartHistory><_PickedCard>null</_PickedCard><_From>null</_From><_visible>False</"
        "_visible>"
        "<_PickedCardsAreAdditional>True</_PickedCardsAreAdditional></StepPartHistory>";
    std::string kingId;
    for (const PlayingCard* c : General::Cards())
        if (c->Value() == 13 && !c->IsGather) kingId = c->ID();
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"the moved card changed", with(picked, otherTop)},
        {"the card it came from changed", with(from, otherTop)},
        {"a deal step too many",
         with({moveStep, 0}, dealStep + dealStep + dealStep + dealStep + dealStep)},
        {"a removal that did not happen",
         with({moveStep + 17, 0},
              "<_Gathered><_King>" + kingId + "</_King><_TurnedUp>False</_TurnedUp></_Gathered>")},
        {"a step naming no card", with(picked, "999")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.text, good);
        Write(GamePath(), c.text);
        std::filesystem::remove(GamePath() + ".rejected");
        Restart();
        ASSERT_EQ(General::ChosenGame(), 2);
        EXPECT_TRUE(History::StepsHistory().empty());
        EXPECT_EQ(MovesMenager::Value(), moves);
        EXPECT_EQ(table_invariants::Check(), "");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("ERROR: the undo history of the saved game was dropped: ", 0), 0u)
            << errors[0];
        EXPECT_EQ(Read(GamePath() + ".rejected"), c.text);
        EXPECT_NE(Read(GamePath()).find("<History />"), std::string::npos);
    }
    // The history as saved plays back.
    Write(GamePath(), good);
    Restart();
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(History::StepsHistory().empty());
}

// A file whose undo history or a statistics field is dropped at load is repaired by writing the
// repaired file over it in one step, its bytes kept as a copy at the rejected name: a write that
// never happens (a kill before it, simulated by a failing temporary file) or a full disk leaves
// the file the player had in place, and the next start repairs it.
TEST_F(GameFileTest, aRepairAtLoad_neverLeavesTheFileMissing_andKeepsACopyOfTheDamagedBytes) {
    using platform::Files;
    PlaySome();
    General::SaveGame();
    const std::string good = Read(GamePath());
    const std::string statisticsPath = dataDir.str() + "/statistics.xml";
    const std::string dealStep =
        "<StepPartHistory><_PickedCard>null</_PickedCard><_From>null</_From><_visible>False</"
        "_visible>"
        "<_PickedCardsAreAdditional>True</_PickedCardsAreAdditional></StepPartHistory>";
    std::string damagedGame = good;
    damagedGame.insert(good.find("<History>") + 9,
                       dealStep + dealStep + dealStep + dealStep + dealStep);
    std::string damagedStatistics = Read(statisticsPath);
    const size_t won = damagedStatistics.find("<GamesWon>0</GamesWon>");
    ASSERT_NE(won, std::string::npos);
    damagedStatistics.replace(won, 22, "<GamesWon>many</GamesWon>");
    auto raw = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("(missing)");
    };
    struct Fault {
        const char* name;
        std::function<void(const std::string& path)> apply;
    };
    const Fault faults[] = {
        {"the repaired file is never written",
         [](const std::string& path) {
             Files::SimulateFault(Files::Fault::CreateTemporary, path, EIO);
         }},
        {"a full disk", [](const std::string&) { Files::SimulateFullDiskAfter(0); }},
    };
    const std::pair<std::string, std::string> files[] = {{GamePath(), damagedGame},
                                                         {statisticsPath, damagedStatistics}};
    for (const auto& [path, damaged] : files) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(path + ": " + fault.name);
            Write(GamePath(), good);
            Write(path, damaged);
            std::filesystem::remove(path + ".rejected");
            const std::string& damagedPath = path;  // a lambda may not take a structured binding
            StartProgram([&] { fault.apply(damagedPath); });
            data_file::WaitUntilWritten();
            EXPECT_TRUE(raw(path) == damaged) << raw(path).substr(0, 80);
            // The next start, on a sound disk, repairs it and keeps the damaged bytes.
            Restart();
            data_file::WaitUntilWritten();
            EXPECT_TRUE(raw(path + ".rejected") == damaged)
                << raw(path + ".rejected").substr(0, 80);
            EXPECT_TRUE(raw(path) != damaged);
            EXPECT_NE(raw(path), "(missing)");
            EXPECT_EQ(General::ChosenGame(), 2);
            Restart();
            EXPECT_TRUE(errors.empty()) << errors[0];
        }
    }
}

// No play leaves a face-down card on top of a column (it could neither be turned nor taken): an
// undo history that would, played back, is dropped alone.
TEST_F(GameFileTest, anUndoHistoryLeavingAFaceDownTop_isDropped) {
    NewGame(2);
    AddCards::MoveAdditionalCards();
    backend->Settle();
    ASSERT_EQ(History::StepsHistory().size(), 1u);
    const std::string sixId = CardAt(0, 1)->ID();  // the card the deal covered in column 0
    General::SaveGame();
    std::string text = Read(GamePath());
    // That card face down under the dealt one: a table that play allows, but undoing the deal
    // would leave it face down on top.
    const size_t open = text.find("<_visible>", text.find("<Card ID=\"" + sixId + "\">")) + 10;
    text.replace(open, text.find('<', open) - open, "False");
    Write(GamePath(), text);
    Restart();
    ASSERT_EQ(General::ChosenGame(), 2);
    EXPECT_TRUE(History::StepsHistory().empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("face-down card on top"), std::string::npos) << errors[0];
    EXPECT_EQ(table_invariants::Check(), "");
}

// A game of any length is saved as a file that is read: past the kept number of undo steps the
// oldest are left out, the file stays well inside the read limit, and it loads with the newest
// steps, which play back. (Past the read limit a file is refused: the hostile-file tests.)
TEST_F(GameFileTest, aVeryLongGame_keepsItsNewestUndoSteps_andStaysReadable) {
    // A card moved to and fro between two cards one higher: every move is a step.
    NewGame(2);
    int from = -1, a = -1, b = -1;
    for (int deal = 0; deal < 5 && from < 0; ++deal) {
        for (int x = 0; x < 10 && from < 0; ++x)
            for (int y = 0; y < 10 && from < 0; ++y)
                for (int z = 0; z < 10 && from < 0; ++z) {
                    const PlayingCard* tx = General::Board()[static_cast<size_t>(x)];
                    const PlayingCard* ty = General::Board()[static_cast<size_t>(y)];
                    const PlayingCard* tz = General::Board()[static_cast<size_t>(z)];
                    if (x != y && y < z && x != z && ty->Value() == tx->Value() + 1 &&
                        tz->Value() == ty->Value()) {
                        from = x;
                        a = y;
                        b = z;
                    }
                }
        if (from < 0) AddCards::MoveAdditionalCards();
    }
    ASSERT_GE(from, 0) << "no card with two places to go in this deal";
    PlayingCard* card = General::Board()[static_cast<size_t>(from)];
    const size_t before = History::StepsHistory().size();
    const size_t moves = card_file::KeptUndoSteps + 25;
    for (size_t m = 0; m < moves; ++m)
        ASSERT_TRUE(card->TryMove(General::Board()[static_cast<size_t>(m % 2 ? b : a)])) << m;
    ASSERT_EQ(History::StepsHistory().size(), before + moves);
    backend->Settle();
    General::SaveGame();
    const std::string text = Read(GamePath());
    size_t steps = 0;
    for (size_t at = text.find("<StepPartHistory>"); at != std::string::npos;
         at = text.find("<StepPartHistory>", at + 1))
        ++steps;
    EXPECT_EQ(steps, card_file::KeptUndoSteps);
    EXPECT_LT(text.size(), platform::Files::MaxDataFileSize / 2);
    std::printf("saved game with %zu undo steps: %zu bytes\n", steps, text.size());
    const std::string table = ColumnText(a) + "|" + ColumnText(b) + "|" + ColumnText(from);
    Restart();
    ASSERT_EQ(General::ChosenGame(), 2);
    EXPECT_TRUE(errors.empty()) << errors[0];
    EXPECT_EQ(History::StepsHistory().size(), card_file::KeptUndoSteps);
    EXPECT_EQ(ColumnText(a) + "|" + ColumnText(b) + "|" + ColumnText(from), table);
    EXPECT_EQ(table_invariants::Check(), "");
}

// The save notice lies on the table whatever the window's shape (the table is the centred 16:9
// rectangle of the window), names the file that failed, and goes once that file is written.
// A failed settings save is tried again with the next save of the game.
TEST_F(GameFileTest, theSaveNotice_liesOnTheTable_namesItsFile_andAFailedSettingsSaveIsRetried) {
    for (const auto& [width, height] :
         {std::pair{1920, 1080}, {1024, 768}, {2560, 1080}, {640, 360}, {720, 1280}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        backend.reset();
        testing_support::ResetProcessState();
        SolverLink::Enabled() = false;
        platform::Files::SetPersistentDataPath(dataDir.str());
        backend = std::make_unique<platform::headless::HeadlessBackend>(width, height);
        platform::Runtime::Get().LoadScene(table_scene::Build);
        backend->Step();
        platform::GameObject* object = platform::Runtime::Get().scene().Find("SaveNotice");
        const auto* label = object->GetComponent<platform::TextLabel>();
        const platform::Vector3 at = object->position();
        const platform::Vector2 left =
            backend->ScreenPointOf({at.x - label->size.x / 2, at.y, at.z});
        const platform::Vector2 right =
            backend->ScreenPointOf({at.x + label->size.x / 2, at.y, at.z});
        const platform::Vector2 tableLeft = backend->ScreenPointOf({-6.4f, 0, 0});
        const platform::Vector2 tableRight = backend->ScreenPointOf({6.4f, 0, 0});
        EXPECT_GE(left.x, tableLeft.x);
        EXPECT_LE(right.x, tableRight.x);
        EXPECT_GE(left.x, 0.f);
        EXPECT_LE(right.x, static_cast<float>(width));
    }

    StartProgram();
    NewGame(2);
    auto notice = [] {
        return platform::Runtime::Get()
            .scene()
            .Find("SaveNotice")
            ->GetComponent<platform::TextLabel>()
            ->text;
    };
    const std::string settingsPath = dataDir.str() + "/settings.xml";
    data_file::WaitUntilWritten();
    backend->Step();
    // The settings change fails on a full disk; the game is not touched.
    platform::Files::SimulateFullDiskAfter(0);
    Settings::Volume() = !Settings::Volume();
    const std::string wanted = Settings::Volume() ? "True" : "False";
    Settings::Save();
    data_file::WaitUntilWritten();
    backend->Step();
    EXPECT_EQ(notice(), "Your settings could not be saved: No space left on device");
    platform::Files::SimulateFullDiskAfter(-1);
    EXPECT_EQ(Read(settingsPath).find("<Volume>" + wanted + "</Volume>"), std::string::npos);
    // The next action's save writes the game and tries the settings again.
    MovesMenager::set_add(1);
    backend->Step();
    data_file::WaitUntilWritten();
    backend->Step();
    EXPECT_NE(Read(settingsPath).find("<Volume>" + wanted + "</Volume>"), std::string::npos);
    EXPECT_EQ(notice(), "");
}
