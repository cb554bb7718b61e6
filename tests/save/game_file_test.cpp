#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/general.h"
#include "game/table_invariants.h"
#include "game/table_scene.h"
#include "hints/hint.h"
#include "history/history.h"
#include "log/debug.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/controls.h"
#include "save/data_file.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "scoring/time_menager.h"
#include "support/decimal_comma_locale.h"
#include "support/game_fixture.h"
#include "support/table_snapshot.h"
#include "testing/state_reset.h"

namespace {

std::string Read(const std::string& path) {
    data_file::WaitUntilWritten();  // the writer thread may still hold the newest bytes
    std::string text, error;
    platform::Files::ReadAllText(path, text, error);
    return text;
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
            for (const HintElement& e : Hint::AllElements) {
                if (e.What()->TryMove(e.Where())) {
                    ++done;
                    break;
                }
            }
            if (Hint::AllElements.empty()) AddCards::MoveAdditionalCards();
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
    EXPECT_EQ(General::ChosenGame, -1);
    EXPECT_TRUE(General::Cards.empty());
}

TEST_F(GameFileTest, fileBytes_emptyHistory_dealStep_placeholderAsFrom) {
    ArrangeTable({"5S", "6H"}, 2, {"2C 2C 2C 2C 2C 2C 2C 2C 2C 2C"});
    TimeMenager::Reset();  // the clock at zero
    General::SaveGame();
    std::string text = Read(GamePath());
    EXPECT_EQ(text.substr(0, kDeclaration.size() + 6), kDeclaration + "<game>");
    EXPECT_NE(text.find("<ChosenGame>2</ChosenGame><AdditionalCardsCounter>0</AdditionalCardsCounter>"
                        "<GatherCounter>0</GatherCounter><Moves>0</Moves><GameTime>00:00:00</GameTime>"
                        "<Points>1000</Points><BoardElements><Board ID=\"0\">"),
              std::string::npos);
    EXPECT_NE(text.find("</BoardElements><History /><Cards>"), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);

    ASSERT_TRUE(CardAt(0)->TryMove(CardAt(1)));  // empties column 0: its placeholder is _From
    AddCards::MoveAdditionalCards();
    General::SaveGame();
    text = Read(GamePath());
    EXPECT_NE(text.find("<History><StepPartHistory><_PickedCard>null</_PickedCard><_From>null</_From>"
                        "<_visible>False</_visible><_PickedCardsAreAdditional>True</_PickedCardsAreAdditional>"
                        "</StepPartHistory><StepPartHistory><_PickedCard>" +
                        General::Board[1]->before->ID() + "</_PickedCard><_From>104</_From><_visible>False</_visible>"
                        "<_PickedCardsAreAdditional>False</_PickedCardsAreAdditional></StepPartHistory></History>"),
              std::string::npos);
    EXPECT_NE(text.find("<Card ID=\"104\"><before>null</before><next>"), std::string::npos);
    EXPECT_NE(text.find("<_position>(-5.4, 1, 0)</_position><_TableColumn>0</_TableColumn><_Value>-10</_Value>"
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
    const size_t steps = History::StepsHistory.size();
    General::SaveGame();
    const std::string saved = Read(GamePath());
    // What the undo does in the original process...
    History::Back();
    backend->Settle();
    const auto undoneHere = TableSnapshot();

    // The undo was saved too; the new process reads the game as it stood before it.
    Write(GamePath(), saved);
    Restart();
    ASSERT_EQ(General::ChosenGame, 2);
    EXPECT_TRUE(General::GameWasLoaded);
    EXPECT_EQ(SnapshotDifference(TableSnapshot(), before), "");
    EXPECT_EQ(PointsMenager::Value(), points);
    EXPECT_EQ(MovesMenager::Value(), moves);
    EXPECT_EQ(TimeMenager::GetTimer(), time);
    EXPECT_EQ(History::StepsHistory.size(), steps);
    for (const PlayingCard* card : General::Cards) {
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
    for (const PlayingCard* c : General::Cards) ++keys[c->ShuffleID];
    ASSERT_TRUE(std::any_of(keys.begin(), keys.end(), [](auto& k) { return k.second > 1; }));
    std::vector<std::string> order;
    for (const PlayingCard* c : General::Cards) order.push_back(c->ID());
    General::SaveGame();
    Restart();
    std::vector<std::string> loaded;
    for (const PlayingCard* c : General::Cards) loaded.push_back(c->ID());
    EXPECT_EQ(loaded, order);
}

TEST_F(GameFileTest, positionsUnderADecimalCommaLocale) {
    ArrangeTable({"#5S 6H"}, 4);
    if (!UseDecimalCommaLocale(localeDir)) GTEST_SKIP() << "no decimal-comma locale could be made (localedef missing)";
    General::SaveGame();
    UseClassicLocale();
    EXPECT_NE(Read(GamePath()).find("<_position>(-5.4, 0.85, -0.02)</_position>"), std::string::npos);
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
    const size_t lastCard = good.rfind("<Card ID=");
    const std::string extraCard = good.substr(lastCard, good.find("</Card>", lastCard) + 7 - lastCard);
    struct Case {
        const char* name;
        std::string text;
        std::string message;  // the start of the error line
        bool setAside;
    };
    const Case cases[] = {
        {"115 cards", replace("</Cards>", extraCard + "</Cards>"), "ERROR - Saved game have incorect number of cards: 115",
         true},
        {"an empty file", "", "ERROR: the saved game is not well-formed", true},
        {"a variant that is not a number", replace("<ChosenGame>2</ChosenGame>", "<ChosenGame>two</ChosenGame>"), "",
         false},
        {"113 cards", replace(extraCard, ""), "ERROR: the saved game has 113 cards", true},
        {"a missing counter", replace("<GatherCounter>0</GatherCounter>", ""), "ERROR: the saved game has no element",
         true},
        {"a stock counter out of range", replace("<AdditionalCardsCounter>", "<AdditionalCardsCounter>7"),
         "ERROR: the saved game is inconsistent", true},
        {"a removed-suit counter that does not match", replace("<GatherCounter>0", "<GatherCounter>3"),
         "ERROR: the saved game is inconsistent", true},
        {"a column top that is not the top", replace("<Board ID=\"3\">", "<Board ID=\"3\">104"),
         "ERROR: the saved game is inconsistent", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(GamePath(), c.text);
        std::filesystem::remove(GamePath() + ".rejected");
        Restart();
        EXPECT_LE(General::ChosenGame, 0);
        EXPECT_TRUE(General::Cards.empty());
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
    const std::string top1 = General::Board[1]->ID();
    const size_t card104 = text.find("<Card ID=\"104\">");
    const size_t next = text.find("<next>", card104);
    text.replace(next, text.find("</next>", next) - next, "<next>" + top1);
    Write(GamePath(), text);
    Restart();
    EXPECT_EQ(General::ChosenGame, -1);
    EXPECT_TRUE(platform::Files::FileExists(GamePath() + ".rejected"));
}

TEST_F(GameFileTest, failingSave_keepsTheOldFile_theGameRuns_andThePlayerIsToldUntilASaveSucceeds) {
    PlaySome();
    backend->Step();
    const std::string good = Read(GamePath());
    auto notice = [] {
        return platform::Runtime::Get().scene().Find("SaveNotice")->GetComponent<platform::TextLabel>()->text;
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
    EXPECT_EQ(General::ChosenGame, 2);
    actionAndItsSave();
    EXPECT_EQ(notice(), "Your game could not be saved: No space left on device");
    platform::Files::SimulateFullDiskAfter(-1);
    actionAndItsSave();
    EXPECT_EQ(notice(), "");
    EXPECT_NE(Read(GamePath()), good);
    // A file where the data directory should be: the game still runs.
    Write(dataDir.str() + "/blocked", "x");
    platform::Files::SetPersistentDataPath(dataDir.str() + "/blocked");
    General::SavedGamePath = dataDir.str() + "/blocked/game.xml";
    actionAndItsSave();
    EXPECT_EQ(notice().rfind("Your game could not be saved: ", 0), 0u);
    EXPECT_EQ(General::ChosenGame, 2);
}
