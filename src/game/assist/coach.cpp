// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/assist/coach.h"

#include <algorithm>
#include <tuple>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/assist/best_move.h"
#include "game/assist/solver_link.h"
#include "game/assist/unseen_cards.h"
#include "game/assist/win_back.h"
#include "game/controller/general.h"
#include "game/deals/daily_deal.h"
#include "game/deals/deal_grades.h"
#include "game/deals/deal_number.h"
#include "game/demo/demo.h"
#include "game/demo/demo_record.h"
#include "game/game.h"
#include "game/game_hooks.h"
#include "game/input/desk_input.h"
#include "history/history.h"
#include "log/debug.h"
#include "platform/controls.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "save/preferences.h"
#include "scoring/deal_facts.h"
#include "scoring/statistics.h"
#include "scoring/time_menager.h"
#include "ui/audio_menager.h"
#include "ui/buttons_action_menager.h"
#include "ui/deal_entry.h"
#include "ui/preference_toggles.h"
#include "ui/windows_menager.h"

std::string& Coach::Notice() {
    return Game::Current().coach.Notice;
}
int& Coach::AskedDailySuits() {
    return Game::Current().coach.AskedDailySuits;
}

namespace {

// This file's part of the game object.
CoachState& Mine() {
    return Game::Current().coach;
}
// How soon a sleeping frame loop looks again while the way back is searched.
constexpr float PollSeconds = 0.03f;
constexpr float OutlineMargin = 0.1f;
// A card's size on the table, as the table lays the cards out.
constexpr float CardWidth = 1.0f;
constexpr float CardHeight = 1.4f;
// In front of resting cards, just behind the hint's outlines, which may lie on the same cards.
constexpr float OutlineDepth = -0.44f;
constexpr const char* GradeButtons[4] = {"GradeAny", "GradeEasy", "GradeMedium", "GradeHard"};

int Depth() {
    return static_cast<int>(History::StepsHistory().size());
}

void Say(const std::string& text) {
    Coach::Notice() = text;
    Mine().noticeAt = Depth();
}

void SetText(platform::GameObject* object, const std::string& text) {
    if (!object) return;
    auto* label = object->GetComponent<platform::TextLabel>();
    if (!label || label->text == text) return;
    label->text = text;
    platform::Runtime::Get().scene().MarkChanged();
}

void SetInteractable(platform::GameObject* object, bool on) {
    if (!object) return;
    auto* button = object->GetComponent<platform::Button>();
    if (!button || button->interactable == on) return;
    button->interactable = on;
    platform::Runtime::Get().scene().MarkChanged();
}

platform::GameObject* InActiveWindow(const std::string& name) {
    platform::GameObject* window = WindowsMenager::_ActiveWindow().get();
    if (!window) return nullptr;
    for (platform::GameObject* o : window->Hierarchy())
        if (o->name() == name) return o;
    return nullptr;
}

platform::ObjectHandle MakeOutline(const char* name) {
    platform::GameObject* object = platform::Runtime::Get().scene().CreateObject(name);
    auto* sprite = object->AddComponent<platform::SpriteRenderer>();
    sprite->sprite = "Highlight";
    sprite->color = Coach::LostColour;
    sprite->enabled = false;
    return object;
}

// Puts an outline round the run from `low` to its column's top, or round one card alone.
void PlaceOutline(platform::GameObject* object, PlayingCard* low, bool run) {
    if (!object) return;
    auto* sprite = object->GetComponent<platform::SpriteRenderer>();
    if (!sprite) return;
    bool shown = false;
    platform::Vector3 centre;
    platform::Vector2 size;
    if (low) {
        PlayingCard* top = run ? low->TopCard() : low;
        if (top) {
            const float half = CardHeight / 2;
            const float upper = low->CardPosition().y + half + OutlineMargin;
            const float lower = top->CardPosition().y - half - OutlineMargin;
            shown = true;
            centre = {low->CardPosition().x, (upper + lower) / 2, OutlineDepth};
            size = {CardWidth + 2 * OutlineMargin, upper - lower};
        }
    }
    if (sprite->enabled == shown &&
        (!shown ||
         (object->position() == centre && sprite->size.x == size.x && sprite->size.y == size.y)))
        return;
    sprite->enabled = shown;
    if (shown) {
        sprite->size = size;
        object->SetPosition(centre);
    }
    platform::Runtime::Get().scene().MarkChanged();
}

// The steps a new game takes from the variant choice, for a number already requested.
void DealNew(int suits) {
    AudioMenager::Buttons();
    WindowsMenager::CloseActiveWindow();
    Statistics::BreakGame();
    DealEntry::LastVariant() = suits;
    General::InitGame(suits);
    General::ShowBanner();
}

// Leaves a window for the table as Continue does.
void BackToTable() {
    AudioMenager::Buttons();
    WindowsMenager::CloseActiveWindow();
    TimeMenager::ResumeTimer();
    General::ShowBanner();
}

}  // namespace

void Coach::Awake() {
    platform::Runtime& rt = platform::Runtime::Get();
    auto plain = [&rt](const char* name, void (*action)()) {
        rt.RegisterButtonAction(name, [action](std::optional<int>) { action(); });
    };
    auto numbered = [&rt](const char* name, void (*action)(int)) {
        rt.RegisterButtonAction(name, [action](std::optional<int> a) { action(a.value_or(0)); });
    };
    plain("BackToWinnable", BackToWinnable);
    plain("BackToWinnableFromWindow", BackToWinnableFromWindow);
    plain("SureForBackToWinnable", WinBack::Confirm);
    plain("NoBackToWinnable", WindowsMenager::CloseActivePopUp);
    plain("ShowBestMove", ShowBestMove);
    plain("ToggleUnseenCards", ToggleUnseenCards);
    plain("UnseenCardsFromPause", UnseenCardsFromPause);
    numbered("DailyDeal", PlayDailyDeal);
    plain("SureForDailyDeal", SureForDailyDeal);
    numbered("ChooseGrade", ChooseGrade);
    plain("ToggleHintsKnowTheWay", ToggleHintsKnowTheWay);
    // The coach's say in the parts that know nothing of it.
    WindowsMenager::AddWindowMade(FillWindow);
    ButtonsActionMenager::HintFirst() = BestMove::OnHintPress;
    GameHooks::AddWin(GameWon);
    SetDailyDealCheck(DailyDeal::InPlay);
}

void Coach::GameWon() {
    DailyDeal::GameWon(Mine().playedSuits, Mine().playedNumber, DemoRecord::UsedThisGame());
}

void Coach::Start() {
    platform::Scene& scene = platform::Runtime::Get().scene();
    // Beside the clock, over the status it acts on: right of the clock's digits, left of the
    // banner's place and above the Pause button, so that it overlaps no other pressable thing
    // (Pause spans x -3.075 to -1.725 below y 2.33; the banner starts at x -2.88).
    platform::GameObject* b = scene.CreateObject("BackToWinnableTableButton");
    b->layer = 5;
    b->SetPosition({-3.8f, 2.6f, -0.6f});
    auto* image = b->AddComponent<platform::Image>();
    image->sprite = "button";
    image->size = {1.5f, 0.36f};
    auto* button = b->AddComponent<platform::Button>();
    button->action = "BackToWinnable";
    button->size = image->size;
    auto* label = b->AddComponent<platform::TextLabel>();
    label->text = "Back to a win";
    label->fontSize = 0.16f;
    label->size = image->size;
    label->color = {1, 1, 1, 1};
    label->bold = true;
    b->SetActive(false);
    button_ = b;

    // One line of advice in the strip between the table's buttons (their foot at y 1.87) and
    // the columns (their head at y 1.7), left of the hint notice: clear of the cards however
    // long the columns grow. It lies on the felt, as the hint notice does (light text gets a
    // dark rim there).
    platform::GameObject* n = scene.CreateObject("CoachNotice");
    n->layer = 5;
    n->SetPosition({-2.05f, 1.784f, -0.65f});
    auto* text = n->AddComponent<platform::TextLabel>();
    text->size = {7.4f, 0.16f};
    text->fontSize = 0.135f;
    text->color = {1, 1, 1, 1};
    n->SetActive(false);
    notice_ = n;

    lostOutline_ = MakeOutline("LostMoveOutline");
    lostTargetOutline_ = MakeOutline("LostMoveTargetOutline");
}

void Coach::BackToWinnable() {
    if (!General::TableTakesPresses()) return;
    const std::string said = WinBack::Press();
    Mine().awaitingBack = said == WinBack::SearchingText;
    Say(said);
}

void Coach::BackToWinnableFromWindow() {
    if (General::ChosenGame() <= 0 || !WinBack::Offered() ||
        WinBack::Status() == WinBack::State::NoneInTime)
        return;
    BackToTable();
    BackToWinnable();
}

void Coach::ShowBestMove() {
    if (!General::TableTakesPresses()) return;
    const std::string said = BestMove::Press();
    Say(said);
    Mine().awaitingBest = said == BestMove::MoveComing;
}

void Coach::ToggleUnseenCards() {
    UnseenCards::Toggle();
}

void Coach::UnseenCardsFromPause() {
    if (General::ChosenGame() <= 0) return;
    BackToTable();
    UnseenCards::Open() = true;
}

void Coach::PlayDailyDeal(int suits) {
    if (suits != 1 && suits != 2 && suits != 4) return;
    if (General::ChosenGame() > 0) {
        // As New game asks: the game in progress would be given up.
        AudioMenager::Buttons();
        AskedDailySuits() = suits;
        WindowsMenager::OpenAreYouSureDailyDeal();
        return;
    }
    if (DailyDeal::Start(suits)) DealNew(suits);
}

void Coach::SureForDailyDeal() {
    const int suits = AskedDailySuits();
    AskedDailySuits() = 0;
    if (suits && DailyDeal::Start(suits)) DealNew(suits);
}

void Coach::ChooseGrade(int grade) {
    if (grade < 0 || grade > 3) return;
    AudioMenager::Buttons();
    DealGrades::Chosen() = static_cast<Grade>(grade);
}

void Coach::ToggleHintsKnowTheWay() {
    AudioMenager::Buttons();
    PreferenceToggles::ToggleHintsKnowTheWay();
}

void Coach::ShowTableMarks() {
    platform::Runtime& rt = platform::Runtime::Get();
    const bool onTable = rt.timeScale() > 0 && General::ChosenGame() > 0;
    if (platform::GameObject* b = button_.get()) {
        const bool show = onTable && WinBack::Offered();
        if (b->activeSelf() != show) {
            b->SetActive(show);
            rt.scene().MarkChanged();
        }
    }
    // The lost move stays named while the table stands where it went back to.
    const std::optional<WinBack::LostMove> lost = WinBack::Lost();
    std::string line = lost ? lost->text : Notice();
    // The demo's pace, for a moment after + or −, goes over any other advice.
    if (const std::string pace = Demo::PaceNotice(); !pace.empty()) line = pace;
    if (!onTable) line.clear();
    if (platform::GameObject* n = notice_.get()) {
        if (line != shownNotice_) {
            shownNotice_ = line;
            SetText(n, line);
            n->SetActive(!line.empty());
            rt.scene().MarkChanged();
        }
    }
    PlayingCard* foot = nullptr;
    PlayingCard* target = nullptr;
    bool run = true;
    if (onTable && lost && lost->proved) {  // only a step proved to lose is outlined
        if (lost->move.IsDeal()) {
            foot = AddCards::NextStockCard();
            run = false;
        } else {
            std::tie(foot, target) = WinBack::LostMoveCards();
        }
    }
    PlaceOutline(lostOutline_.get(), foot, run);
    PlaceOutline(lostTargetOutline_.get(), target ? target->TopCard() : nullptr, false);
}

void Coach::FillWindow() {
    const std::string window = WindowsMenager::ActiveWindowName();
    if (window == "Pause" || window == "GameOver") {
        // Pressable while a way back may be found; says so once none was within the budget.
        const bool none = WinBack::Status() == WinBack::State::NoneInTime;
        platform::GameObject* button = InActiveWindow("BackToWinnableButton");
        SetInteractable(button, WinBack::Offered() && !none);
        SetText(button, none ? WinBack::NoneInTimeText : WinBack::ButtonText);
    } else if (window == "StartWindow") {
        const int today = DailyDeal::Today();
        SetText(InActiveWindow("DailyDate"), DailyDeal::DateText(today));
        for (int suits : {1, 2, 4}) {
            const int streak = DailyDeal::Streak(suits);
            SetText(InActiveWindow("DailyStreak" + std::to_string(suits)),
                    "Streak " + std::to_string(streak));
            SetInteractable(InActiveWindow("DailyDeal" + std::to_string(suits)),
                            DailyDeal::Number(today, suits).has_value());
        }
    } else if (window == "SelectGame") {
        for (int g = 0; g < 4; ++g) {
            platform::GameObject* o = InActiveWindow(GradeButtons[g]);
            if (!o) continue;
            const bool chosen = static_cast<int>(DealGrades::Chosen()) == g;
            auto* image = o->GetComponent<platform::Image>();
            auto* label = o->GetComponent<platform::TextLabel>();
            const char* sprite = chosen ? "button" : "choice";
            const platform::Color ink =
                chosen ? platform::Color{1, 1, 1, 1} : platform::Color{0.16f, 0.13f, 0.09f, 1};
            if (image && image->sprite != sprite) {
                image->sprite = sprite;
                platform::Runtime::Get().scene().MarkChanged();
            }
            if (label && label->color.r != ink.r) {
                label->color = ink;
                platform::Runtime::Get().scene().MarkChanged();
            }
        }
    }
}

void Coach::Update() {
    platform::Runtime& rt = platform::Runtime::Get();
    if (General::ChosenGame() > 0 && DealNumber::Current()) {
        Mine().playedSuits = General::ChosenGame();
        Mine().playedNumber = *DealNumber::Current();
    }
    WinBack::Update();
    // While the table rests, the next look is due when the rest is over.
    if (WinBack::Busy())
        rt.RequestFrameWithin(std::max(PollSeconds, static_cast<float>(SolverLink::RestLeft())));
    if (Mine().noticeAt >= 0 && Mine().noticeAt != Depth()) {
        Notice().clear();
        Mine().noticeAt = -1;
        Mine().awaitingBack = false;
        Mine().awaitingBest = false;
    }
    // A B pressed while the move was on its way: shown once it is known for this table.
    if (Mine().awaitingBest) {
        if (BestMove::Known() && General::TableTakesPresses()) {
            Mine().awaitingBest = false;
            Notice().clear();
            BestMove::Show(*BestMove::Known());
        } else if (SolverLink::Status() == SolverLink::State::Lost) {
            Mine().awaitingBest = false;
            Say(BestMove::CannotBeWon);
        }
    }
    if (Mine().awaitingBack) {
        if (WinBack::Lost()) {
            Mine().awaitingBack = false;
            Notice().clear();
        } else if (WinBack::Status() == WinBack::State::NoneInTime) {
            Mine().awaitingBack = false;
            Say(WinBack::NoneInTimeText);
        }
    }
    // W also presses the way back of the pause and game-over windows.
    const std::string window = WindowsMenager::ActiveWindowName();
    if ((window == "Pause" || window == "GameOver") && !WindowsMenager::_ActivePopUp()) {
        for (const platform::KeyPress& press : rt.keysPressedThisFrame())
            if (press.key == platform::Key::W && !press.ctrl && !press.shift) {
                BackToWinnableFromWindow();
                break;
            }
    } else if (DeskInput::OnTable()) {
        for (const platform::KeyPress& press : rt.keysPressedThisFrame()) {
            if (press.ctrl || press.shift) continue;
            if (press.key == platform::Key::W) BackToWinnable();
            if (press.key == platform::Key::B) ShowBestMove();
            if (press.key == platform::Key::U) ToggleUnseenCards();
        }
    }
    ShowTableMarks();
    FillWindow();
}
