// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scene/table_scene.h"

#include <string>

#include "ads/banner_strip.h"
#include "cards/add_cards.h"
#include "cards/suits.h"
#include "game/assist/coach.h"
#include "game/assist/solver_link.h"
#include "game/assist/unseen_cards.h"
#include "game/assist/win_status.h"
#include "game/controller/board_menager.h"
#include "game/controller/cards_move.h"
#include "game/controller/general.h"
#include "game/demo/demo.h"
#include "game/input/desk_input.h"
#include "game/scene/highlights.h"
#include "game/scene/screen_reader.h"
#include "game/scene/table_buttons.h"
#include "game/watch/game_watch.h"
#include "game/window_templates.h"
#include "hints/hint_notice.h"
#include "layout/resize_screen.h"
#include "layout/table_looks.h"
#include "log/debug.h"
#include "platform/camera.h"
#include "platform/controls.h"
#include "platform/scene.h"
#include "platform/scene_data.h"
#include "platform/sprite.h"
#include "save/game_saver.h"
#include "scoring/game_recorder.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "scoring/time_menager.h"
#include "ui/audio_menager.h"
#include "ui/buttons_action_menager.h"
#include "ui/deal_entry.h"
#include "ui/history_window.h"
#include "ui/window_focus.h"
#include "ui/windows_menager.h"

namespace table_scene {
namespace {

void CardLook(platform::GameObject& root, const std::string& sprite) {
    auto* s = root.AddComponent<platform::SpriteRenderer>();
    s->sprite = sprite;
    s->size = {CardWidth, CardHeight};
    root.AddComponent<platform::BoxCollider>()->size = {CardWidth, CardHeight};
}

platform::GameObject* TableButton(platform::Scene& scene, const char* name, const char* action,
                                  const char* caption, float x) {
    platform::GameObject* o = scene.CreateObject(name);
    o->layer = 5;
    o->SetPosition({x, 2.1f, -0.6f});
    auto* image = o->AddComponent<platform::Image>();
    image->sprite = "button";
    image->size = {1.35f, 0.46f};
    auto* button = o->AddComponent<platform::Button>();
    button->action = action;
    button->size = image->size;
    auto* label = o->AddComponent<platform::TextLabel>();
    label->text = caption;
    label->fontSize = 0.2f;
    label->size = image->size;
    label->color = {1, 1, 1, 1};
    label->bold = true;
    return o;
}

platform::TextLabel* Label(platform::Scene& scene, const char* name, platform::Vector3 at,
                           platform::TextAlign align) {
    platform::GameObject* o = scene.CreateObject(name);
    o->SetPosition(at);
    auto* label = o->AddComponent<platform::TextLabel>();
    label->fontSize = 0.22f;
    label->size = {2.2f, 0.35f};
    label->align = align;
    label->color = {1, 1, 1, 0.92f};
    return label;
}

}  // namespace

void RegisterTableTemplates(platform::Scene& scene) {
    for (int suit : {suits::Kier, suits::Karo, suits::Pik, suits::Trefl}) {
        for (int rank = 1; rank <= 13; ++rank) {
            const std::string name = suits::FaceName(suit, rank);
            // The card press handler only: a face is never a stock card.
            scene.RegisterTemplate(name, [name](platform::GameObject& root) {
                CardLook(root, name);
                root.AddComponent<CardsMove>();
            });
        }
    }
    for (const char* back : {"Back1", "Back2", "Back3"}) {
        const std::string name = back;
        // Face-down table cards and stock cards. CardsMove comes first and leaves stock cards
        // to AddCards, so a press that deals is never also a selection or a move target.
        scene.RegisterTemplate(name, [name](platform::GameObject& root) {
            CardLook(root, name);
            root.AddComponent<CardsMove>();
            root.AddComponent<AddCards>();
        });
    }
    for (const char* board : {"BoardGreen", "BoardBlue", "BoardViolet"}) {
        const std::string name = board;
        scene.RegisterTemplate(name, [name](platform::GameObject& root) {
            auto* s = root.AddComponent<platform::SpriteRenderer>();
            s->sprite = name;
            s->size = {12.8f, 7.2f};
        });
    }
    scene.RegisterTemplate("Bottom1", [&scene](platform::GameObject& root) {
        // The root's sprite is the hint marker, drawn only while it pulses; the outline child
        // always shows where the empty column is.
        CardLook(root, "Bottom1");
        root.GetComponent<platform::SpriteRenderer>()->enabled = false;
        root.AddComponent<CardsMove>();
        platform::GameObject* outline = scene.CreateObject("Outline", &root);
        outline->SetLocalPosition({0, 0, 0.001f});
        auto* sprite = outline->AddComponent<platform::SpriteRenderer>();
        sprite->sprite = "Bottom1Outline";
        sprite->size = {CardWidth, CardHeight};
    });
}

void Build(platform::Scene& scene) {
    RegisterTableTemplates(scene);
    std::string error;
    if (!platform::LoadTemplates(WindowTemplatesXml(), scene, error))
        Debug::LogError("ERROR: window templates: " + error);

    platform::GameObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    camera->isMain = true;
    camera->depth = 0;
    camera->backgroundColor = {0.05f, 0.25f, 0.12f, 1};
    cameraObject->AddComponent<ResizeScreen>();

    platform::GameObject* sound = scene.CreateObject("Sound");
    sound->AddComponent<AudioMenager>();

    // The table surface behind every card takes the presses on the empty table.
    platform::GameObject* table = scene.CreateObject("Table");
    table->SetPosition({0, 0, 20});
    table->AddComponent<platform::BoxCollider>()->size = {12.8f, 7.2f};
    table->AddComponent<BoardMenager>();

    // The counters at the top left, the table's buttons between the banner and the columns:
    // clear of the columns, the stock, the removed piles and the banner.
    // The solver link steps before the labels that show its state.
    scene.CreateObject("SolverLink")->AddComponent<SolverLinkStep>();
    Label(scene, "ScoreLabel", {-4.75f, 3.3f, -0.5f}, platform::TextAlign::Left)
        ->gameObject()
        ->AddComponent<PointsMenager>();
    Label(scene, "MovesLabel", {-4.75f, 2.95f, -0.5f}, platform::TextAlign::Left)
        ->gameObject()
        ->AddComponent<MovesMenager>();
    Label(scene, "TimeLabel", {-4.75f, 2.6f, -0.5f}, platform::TextAlign::Left)
        ->gameObject()
        ->AddComponent<TimeMenager>();
    // Under the clock: whether the game can still be won.
    Label(scene, "WinStatusLabel", {-4.75f, 2.25f, -0.5f}, platform::TextAlign::Left)
        ->gameObject()
        ->AddComponent<WinStatus>();
    // Empty unless a save failed: then one short line under the win status, starting where the
    // labels above start (their box is 2.2 wide around x = -4.75), so that it lies on the table.
    platform::TextLabel* notice =
        Label(scene, "SaveNotice", {-5.85f + 4.0f, 1.95f, -0.5f}, platform::TextAlign::Left);
    notice->size = {8.0f, 0.3f};
    notice->fontSize = 0.17f;
    notice->color = {1, 0.82f, 0.55f, 0.92f};
    notice->gameObject()->AddComponent<GameSaver>();
    TableButton(scene, "PauseButton", "Pause", "Pause", -2.4f);
    TableButton(scene, "UndoButton", "HistoryBack", "Undo", -0.8f);
    TableButton(scene, "RedoButton", "HistoryRedo", "Redo", 0.8f)->AddComponent<TableButtons>();
    TableButton(scene, "HintButton", "HintShow", "Hint", 2.4f);
    // Under the hint button, between it and the columns: said when Hint finds nothing.
    platform::TextLabel* hintNotice =
        Label(scene, "HintNotice", {2.4f, 1.79f, -0.5f}, platform::TextAlign::Center);
    hintNotice->size = {3.0f, 0.2f};
    hintNotice->fontSize = 0.15f;
    hintNotice->gameObject()->AddComponent<HintNotice>();

    scene.CreateObject("Windows")->AddComponent<WindowsMenager>();
    scene.CreateObject("TableLooks")->AddComponent<TableLooks>();
    scene.CreateObject("Banner")->AddComponent<BannerStrip>();
    scene.CreateObject("Buttons")->AddComponent<ButtonsActionMenager>();

    scene.CreateObject("DealEntry")->AddComponent<DealEntry>();
    scene.CreateObject("Demo")->AddComponent<Demo>();
    scene.CreateObject("GameRecorder")->AddComponent<GameRecorder>();
    scene.CreateObject("HistoryWindow")->AddComponent<HistoryWindow>();
    scene.CreateObject("GameWatch")->AddComponent<GameWatch>();

    platform::GameObject* controller = scene.CreateObject("GameController");
    controller->AddComponent<General>();
    // After the controller: keys act on the state its step left, and the marks show it.
    scene.CreateObject("DeskInput")->AddComponent<DeskInput>();
    scene.CreateObject("Highlights")->AddComponent<Highlights>();
    scene.CreateObject("WindowFocus")->AddComponent<WindowFocus>();
    // Last: the coach reads the status and the table as the frame's other steps left them.
    scene.CreateObject("Coach")->AddComponent<Coach>();
    scene.CreateObject("UnseenCards")->AddComponent<UnseenCards>();
    scene.CreateObject(ScreenReader::ObjectName)->AddComponent<ScreenReader>();
}

}  // namespace table_scene
