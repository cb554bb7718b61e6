// SPDX-License-Identifier: GPL-3.0-or-later
// game: the game controller. General owns the shared game state (all cards, the column tops,
// the selection, the variant in play) and carries out start-up, new game, restart, win, game
// over, pause and quit; its per-frame handler takes the back key, the drag and the drop.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/banner.h"
#include "platform/component.h"
#include "platform/math.h"

class PlayingCard;
namespace platform {
class XmlWriter;
}
namespace pugi {
class xml_node;
}

class General : public platform::Component {
  public:
    using Vector3 = platform::Vector3;

    // --- shared game state ----------------------------------------------------------------
    static PlayingCard*& ChosenCard() { return Game::Current().general.ChosenCard; }
    static int& ChosenGame() {
        return Game::Current().general.ChosenGame;
    }  // 1, 2 or 4 suits; 0 or below: no game in progress
    // The suits of the cards last laid out on the table (a game in progress, just won, or
    // watched again); 0 before any.
    static int& TableSuits() { return Game::Current().general.TableSuits; }
    static platform::BannerView*& Banner() { return Game::Current().general.Banner; }
    static const Vector3 chosenScale;
    static const Vector3 normalScale;
    static const Vector3 CardShift;
    static const Vector3 HideCardShift;
    static std::string& SavedGamePath() { return Game::Current().general.SavedGamePath; }
    static constexpr float ShiftRight = 1.2f;
    static std::array<PlayingCard*, 10>& Board() { return Game::Current().general.Board; }
    static std::vector<PlayingCard*>& Cards() { return Game::Current().general.Cards; }
    static bool& GameWasLoaded() { return Game::Current().general.GameWasLoaded; }
    static General*& Me() { return Game::Current().general.Me; }
    static bool& TestMode() { return Game::Current().general.TestMode; }
    static constexpr float BannerHeightInPercent = 0.15f;
    static constexpr float BannerWidthInPercent = 0.45f;

    // --- graphic templates, set in the scene --------------------------------------------
    std::string Bottom1 = "Bottom1";
    std::string KierA = "KierA", Kier2 = "Kier2", Kier3 = "Kier3", Kier4 = "Kier4", Kier5 = "Kier5",
                Kier6 = "Kier6", Kier7 = "Kier7", Kier8 = "Kier8", Kier9 = "Kier9",
                Kier10 = "Kier10", KierJ = "KierJ", KierD = "KierD", KierK = "KierK";
    std::string KaroA = "KaroA", Karo2 = "Karo2", Karo3 = "Karo3", Karo4 = "Karo4", Karo5 = "Karo5",
                Karo6 = "Karo6", Karo7 = "Karo7", Karo8 = "Karo8", Karo9 = "Karo9",
                Karo10 = "Karo10", KaroJ = "KaroJ", KaroD = "KaroD", KaroK = "KaroK";
    std::string PikA = "PikA", Pik2 = "Pik2", Pik3 = "Pik3", Pik4 = "Pik4", Pik5 = "Pik5",
                Pik6 = "Pik6", Pik7 = "Pik7", Pik8 = "Pik8", Pik9 = "Pik9", Pik10 = "Pik10",
                PikJ = "PikJ", PikD = "PikD", PikK = "PikK";
    std::string TreflA = "TreflA", Trefl2 = "Trefl2", Trefl3 = "Trefl3", Trefl4 = "Trefl4",
                Trefl5 = "Trefl5", Trefl6 = "Trefl6", Trefl7 = "Trefl7", Trefl8 = "Trefl8",
                Trefl9 = "Trefl9", Trefl10 = "Trefl10", TreflJ = "TreflJ", TreflD = "TreflD",
                TreflK = "TreflK";

    // --- lifecycle ------------------------------------------------------------------------
    void Start() override;   // the start-up sequence
    void Update() override;  // back key, drag, drop
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;

    static void InitGame(int Game);
    static void Restart();
    static void ClearGame();
    void InitColors(int Colors);
    void init_Kier();
    void init_Karo();
    void init_Trefl();
    void init_Pik();
    static void InitBoard();
    static void ShuffleCards();
    static void Deal();
    static void DestroyAllCards();
    static void DestroyBoard();
    static void GameOver();
    // A running game with no stock deal left and no suggestion, which the solver has proved
    // cannot be won: the frame loop then declares it over (the hint search itself declares
    // a game over only when no legal move at all is left).
    static bool LossIsProved();
    static void WinGame();
    static void AddValuesToStatistics();
    static void ChosenCard_Deselect();
    // True while a game is in progress, its time runs and no window is open or on its way: only
    // then do the cards, the table, the stock, undo, hint and pause take presses. A won game
    // (ChosenGame -1 from the winning move on) takes none, also while its last suit still flies
    // to its pile; nor does a lost one while its game-over window waits for the last cards.
    static bool TableTakesPresses();
    static void RefreshBackCardsGraphicsInDiesplayedCards();
    void CloseAplication();

    // --- saved game (save/) ---------------------------------------------------------------
    static void SaveGame();
    static void SaveBoard(platform::XmlWriter& writer);
    static void SaveAllCards(platform::XmlWriter& writer);
    static void LoadGame();
    static void LoadBoardElements(const pugi::xml_node& Board);
    static Vector3 getVector3(const std::string& rString);

    // --- banner (ads/) --------------------------------------------------------------------
    void RequestBanner();
    static std::string BannerUnitId();
    platform::AdSize GetBannerSizeNewCalculationAlgorithm(float screenWidth, float screenHeight);
    static void ShowBanner();
    static void HideBanner();

    // --- card records ---------------------------------------------------------------------
    // The first entry of Cards whose ID is id, or null.
    static PlayingCard* FindCard(const std::string& id);
    // Takes ownership of a record made by a PlayingCard constructor (which appended it to
    // Cards). Records stay alive until the game after next is built, so that nothing still
    // pointing at a card of the cleared game can dangle.
    static PlayingCard* Own(PlayingCard* card);
    static void RetireRecords();

  private:
    void BuildSuit(int color, const std::array<const std::string*, 13>& faces);
};
