// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/history_window.h"

#include <algorithm>
#include <array>

#include "game/deals/deal_number.h"
#include "game/game.h"
#include "game/watch/game_watch.h"
#include "log/debug.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/game_object.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "scoring/game_recorder.h"
#include "ui/audio_menager.h"
#include "ui/buttons_action_menager.h"
#include "ui/settings.h"
#include "ui/windows_menager.h"

namespace {

// The names complete the scene names of a row's texts: the column "Deal" of row 3 is the part
// "Row3Deal". Show pairs them by index with a second array of the row's fields, so a column added
// or moved here has to be added or moved there as well.
constexpr std::array<const char*, 8> kColumns = {"Date",   "Variant", "Deal", "Grade",
                                                 "Result", "Score",   "Time", "Moves"};
// 0 stands for no variant filter. CycleVariant goes round in this order.
constexpr std::array<int, 4> kVariants = {0, 1, 2, 4};
// The result filter: none, then each result.
constexpr std::array<std::optional<GameResult>, 7> kResults = {
    std::nullopt,        GameResult::Won,       GameResult::Lost, GameResult::GivenUp,
    GameResult::NewGame, GameResult::Restarted, GameResult::Demo};
// Indexed by the value of GraphKind, so the order has to follow that enum. CycleGraph counts on
// the same three values.
constexpr std::array<const char*, 3> kGraphNames = {"Graph: win rate", "Graph: time of wins",
                                                    "Graph: moves of wins"};

// The state lives in the game object and not in the component, so the static methods, the button
// actions and Update share one filter, page and choice. A method changes the state first, then
// calls Refresh when the database has to be read again, or Show when the loaded view is enough.
WindowState& State() {
    return Game::Current().historyWindow;
}

platform::Scene& Scene() {
    return platform::Runtime::Get().scene();
}

// Searches below the active window and gives null when there is none or it has no such part. The
// callers pass over a null part, so Show needs no check of its own that the window is complete.
platform::GameObject* Part(const std::string& name) {
    platform::GameObject* window = WindowsMenager::_ActiveWindow().get();
    return window ? window->FindInHierarchy(name) : nullptr;
}

void SetText(const std::string& name, const std::string& text) {
    if (platform::GameObject* o = Part(name))
        if (auto* label = o->GetComponent<platform::TextLabel>(); label && label->text != text)
            label->text = text;
}

void SetButton(const std::string& name, bool interactable) {
    if (platform::GameObject* o = Part(name))
        if (auto* button = o->GetComponent<platform::Button>()) button->interactable = interactable;
}

// The look is the background's name without its suffix: "BoardBlue(Clone)" gives "BoardBlue". It
// falls back to "BoardGreen", as Settings::Save does, while no background stands.
std::string TableLook() {
    platform::GameObject* background = Settings::_BackgroundObject().get();
    return background ? Settings::RemoveWord(background->name(), "(Clone)") : "BoardGreen";
}

// Null for the choice -1 and for an index past the rows of a short page. The pointer reaches into
// the view's rows, so it must not be used after a Refresh, which replaces them.
const HistoryView::Row* ChosenRow() {
    const WindowState& s = State();
    if (s.chosen < 0 || s.chosen >= static_cast<int>(s.view.rows.size())) return nullptr;
    return &s.view.rows[static_cast<size_t>(s.chosen)];
}

// Writes the loaded view onto the window's parts without reading the database. It relies on
// Refresh having brought the choice within the rows.
void Show() {
    WindowState& s = State();
    for (int i = 0; i < HistoryView::RowsPerPage; ++i) {
        const std::string prefix = "Row" + std::to_string(i);
        // A short page leaves rows over: with 20 games the third page fills Row0 to Row3, and Row4
        // to Row7 are switched off with their old texts left in them.
        const bool has = i < static_cast<int>(s.view.rows.size());
        if (platform::GameObject* row = Part(prefix)) row->SetActive(has);
        if (!has) continue;
        const HistoryView::Row& r = s.view.rows[static_cast<size_t>(i)];
        const std::array<const std::string*, 8> texts = {&r.date,   &r.variant, &r.deal, &r.grade,
                                                         &r.result, &r.score,   &r.time, &r.moves};
        for (size_t c = 0; c < kColumns.size(); ++c) SetText(prefix + kColumns[c], *texts[c]);
        if (platform::GameObject* back = Part(prefix + "Back"))
            if (auto* image = back->GetComponent<platform::Image>())
                image->sprite = i == s.chosen ? "choice:selected" : "choice";
    }
    SetText("PageText", s.view.pageText);
    SetText("HistorySummary", s.view.summary);
    if (platform::GameObject* graph = Part("HistoryGraph"))
        if (auto* image = graph->GetComponent<platform::Image>()) image->sprite = s.view.graph;
    // The first entry holds no result, so it is answered with "All results" before the double
    // dereference, which needs one.
    const auto resultAt = std::find(kResults.begin(), kResults.end(), s.filter.result);
    SetText("VariantFilter", VariantName(s.filter.variant));
    SetText("ResultFilter", resultAt == kResults.begin() ? "All results" : ResultName(**resultAt));
    SetText("GraphKind", kGraphNames[static_cast<size_t>(s.graph)]);
    SetButton("NewerButton", s.view.offset > 0);
    // With 20 games, offset 8 gives 16, below 20, and the button stays on; offset 16 gives 24 and
    // turns it off. With exactly 16 games it is off at offset 8, so no empty page follows.
    SetButton("OlderButton", s.view.offset + HistoryView::RowsPerPage < s.view.total);
    const HistoryView::Row* row = ChosenRow();
    // PlayAgain and Watch test these two conditions again themselves, since a key can reach Watch
    // without its button.
    SetButton("PlayAgainButton", row && row->dealNumber);
    SetButton("WatchButton", row && row->canWatch);
    // Export writes the whole history, whatever the filters show.
    SetButton("ExportButton", s.view.kept > 0);
    // A status of this window's own hides the recorder's notice for as long as it is not empty.
    const std::string& notice = GameRecorder::Notice();
    SetText("HistoryStatus", !s.status.empty() ? s.status : notice);
    Scene().MarkChanged();
}

}  // namespace

void HistoryWindow::Awake() {
    platform::Runtime& rt = platform::Runtime::Get();
    // The action is a bare function pointer, so a lambda passed here cannot capture anything. The
    // number that comes with a button press is dropped.
    auto plain = [&rt](const char* name, void (*action)()) {
        rt.RegisterButtonAction(name, [action](std::optional<int>) {
            AudioMenager::Buttons();
            action();
        });
    };
    plain("History", Open);
    plain("HistoryClose", Close);
    plain("HistoryVariant", CycleVariant);
    plain("HistoryResult", CycleResult);
    plain("HistoryGraphKind", CycleGraph);
    plain("HistoryNewer", [] { Page(-1); });
    plain("HistoryOlder", [] { Page(1); });
    plain("HistoryPlayAgain", PlayAgain);
    plain("HistoryWatch", Watch);
    plain("HistoryExport", Export);
    rt.RegisterButtonAction("HistoryRow", [](std::optional<int> row) {
        AudioMenager::Buttons();
        // A press without a number counts as row 0; Choose ignores a row that the page does not
        // have.
        Choose(row.value_or(0));
    });
    // A game watched again returns to this window when it is stopped, unless another window
    // was opened meanwhile.
    Game::Current().changes.Listen(GameChange::WatchEnded, [] {
        if (!WindowsMenager::_ActiveWindow()) Open();
    });
}

// Works in two modes. While another window is active it looks after the store and waits for Y in
// the start window; while this one is active it takes up a new export outcome and then the keys.
void HistoryWindow::Update() {
    platform::Runtime& rt = platform::Runtime::Get();
    WindowState& s = State();
    if (!IsOpen()) {
        // Covers the ways out that do not go through Close, such as another window being opened
        // over this one.
        if (s.store.IsOpen()) s.store.Close();  // the window was left
        // Y counts once the start window stands at its visible position with no pop-up over it.
        // After opening, the frame's other key presses are dropped and not taken as keys of the
        // history window.
        if (WindowsMenager::IsThisActiveWindow("StartWindow") && !WindowsMenager::_ActivePopUp() &&
            WindowsMenager::_ActiveWindow()->position() == WindowsMenager::VisiblePosition)
            for (const platform::KeyPress& press : rt.keysPressedThisFrame())
                if (press.key == platform::Key::Y && !press.ctrl && !press.shift) {
                    AudioMenager::Buttons();
                    Open();
                    return;
                }
        return;
    }
    // Comparing with the outcome last shown makes a new one replace the status once and not in
    // each frame. The test stands before the pop-up check, so a pop-up holds back the keys but not
    // this message.
    if (const std::string& outcome = GameRecorder::ExportOutcome(); outcome != s.shownExport) {
        s.shownExport = outcome;
        s.status = outcome;
        Show();
    }
    if (WindowsMenager::_ActivePopUp()) return;
    for (const platform::KeyPress& press : rt.keysPressedThisFrame()) {
        using platform::Key;
        switch (press.key) {
            case Key::Up:
                MoveChoice(-1);
                break;
            case Key::Down:
                MoveChoice(1);
                break;
            case Key::Left:
                Page(-1);
                break;
            case Key::Right:
                Page(1);
                break;
            case Key::Space:
                // Watching can leave this window, so the remaining key presses of the frame are
                // not handled.
                Watch();
                return;
            // Tab and Shift+Tab only move the focus frame, as in every window.
            case Key::R:
                if (!press.ctrl) CycleResult();
                break;
            case Key::G:
                if (!press.ctrl) CycleGraph();
                break;
            case Key::D:
                Export();
                break;
            // The digits set the variant outright instead of going round. The offset counted games
            // under the old filter, so the list starts again at the newest.
            case Key::Digit0:
                s.filter.variant = 0;
                s.offset = 0;
                Refresh();
                break;
            case Key::Digit1:
                s.filter.variant = 1;
                s.offset = 0;
                Refresh();
                break;
            case Key::Digit2:
                s.filter.variant = 2;
                s.offset = 0;
                Refresh();
                break;
            case Key::Digit4:
                s.filter.variant = 4;
                s.offset = 0;
                Refresh();
                break;
            default:
                break;
        }
    }
}

void HistoryWindow::Open() {
    WindowState& s = State();
    // The games handed to the writer are in the file before it is read.
    GameRecorder::Settle();
    WindowsMenager::OpenHistoryWindow();
    // When the window did not become the active one, the store stays closed and nothing is read.
    if (!IsOpen()) return;
    const GameRecordStore::OpenResult opened = s.store.Open(GameRecorder::DatabasePath(), true);
    // A database file that does not exist yet is no reason for a warning; one that exists but does
    // not open is. The view is loaded in both cases.
    if (!opened.ok && platform::Files::FileExists(GameRecorder::DatabasePath()))
        Debug::LogWarning(opened.message);
    s.status.clear();
    // An outcome from before this opening counts as shown, or Update would bring it up as if it
    // were new.
    s.shownExport = GameRecorder::ExportOutcome();
    s.chosen = 0;
    Refresh();
}

void HistoryWindow::Close() {
    State().store.Close();
    WindowsMenager::OpenStartWindow();
}

bool HistoryWindow::IsOpen() {
    return WindowsMenager::IsThisActiveWindow("History");
}

void HistoryWindow::Refresh() {
    WindowState& s = State();
    s.view = LoadHistoryView(s.store, s.filter, s.offset, s.graph, TableLook());
    // Taking over the offset the view reports keeps Page and MoveChoice reckoning from the page
    // that is really shown.
    s.offset = s.view.offset;
    // Choice 6 on a page of 4 rows becomes 3, and on an empty page -1. The next step turns -1 back
    // into 0 once there are rows again.
    if (s.chosen >= static_cast<int>(s.view.rows.size()))
        s.chosen = static_cast<int>(s.view.rows.size()) - 1;
    if (s.chosen < 0 && !s.view.rows.empty()) s.chosen = 0;
    if (IsOpen()) Show();
}

// Goes 0, 1, 2, 4 and back to 0; a value outside the list also leads to 0. Page and choice start
// over because they counted games under the old filter.
void HistoryWindow::CycleVariant() {
    WindowState& s = State();
    auto at = std::find(kVariants.begin(), kVariants.end(), s.filter.variant);
    s.filter.variant =
        (at == kVariants.end() || at + 1 == kVariants.end()) ? kVariants[0] : *(at + 1);
    s.offset = 0;
    s.chosen = 0;
    Refresh();
}

void HistoryWindow::CycleResult() {
    WindowState& s = State();
    auto at = std::find(kResults.begin(), kResults.end(), s.filter.result);
    s.filter.result = (at == kResults.end() || at + 1 == kResults.end()) ? kResults[0] : *(at + 1);
    s.offset = 0;
    s.chosen = 0;
    Refresh();
}

// Page and choice stay, as the listed games are the same. The view is still loaded anew, because
// the graph is made along with it.
void HistoryWindow::CycleGraph() {
    WindowState& s = State();
    s.graph = static_cast<GraphKind>((static_cast<int>(s.graph) + 1) % 3);
    Refresh();
}

void HistoryWindow::Choose(int row) {
    WindowState& s = State();
    if (row < 0 || row >= static_cast<int>(s.view.rows.size())) return;
    s.chosen = row;
    Show();
}

// Reckons with the position in the whole filtered list, which needs the offset to be a multiple of
// the page size. From offset 8 and choice 0, one up gives position 7: choice 7 at offset 0, so the
// page is read again. A step past either end does nothing.
void HistoryWindow::MoveChoice(int rows) {
    WindowState& s = State();
    const int at = s.offset + s.chosen + rows;
    if (at < 0 || at >= s.view.total) return;
    s.chosen = at % HistoryView::RowsPerPage;
    const int offset = at - s.chosen;
    if (offset != s.offset) {
        s.offset = offset;
        Refresh();
    } else {
        Show();
    }
}

// A page that would start before 0 or at the total or beyond is refused. The choice keeps its
// place on the page unless Refresh finds too few rows there.
void HistoryWindow::Page(int pages) {
    WindowState& s = State();
    const int offset = s.offset + pages * HistoryView::RowsPerPage;
    if (offset < 0 || offset >= s.view.total) return;
    s.offset = offset;
    Refresh();
}

void HistoryWindow::PlayAgain() {
    const HistoryView::Row* row = ChosenRow();
    if (!row || !row->dealNumber) return;
    // A new game of that deal, as the variant choice deals one: the game in progress, if
    // any, ends as left by a new game and stays in the history.
    DealNumber::Requested() = *row->dealNumber;
    const int suits = row->suits;
    State().store.Close();
    ButtonsActionMenager::ChoseColors(suits);
}

void HistoryWindow::Watch() {
    const HistoryView::Row* row = ChosenRow();
    if (!row || !row->canWatch) return;
    // The row holds little more than texts for display, so the full record is fetched by its id
    // while the store is still open.
    const std::optional<GameRecord> game = State().store.Find(row->id);
    if (!game) return;
    State().store.Close();
    if (!GameWatch::Start(*game)) {
        State().status = "This game cannot be watched.";
        Open();
    }
}

void HistoryWindow::Export() {
    WindowState& s = State();
    if (s.view.total == 0) return;
    const std::string path = GameRecorder::DefaultExportPath();
    GameRecorder::Export(path);
    // Stands until Update finds a new outcome and puts it in its place.
    s.status = "Exporting to " + path + "\u2026";
    Show();
}

const HistoryView& HistoryWindow::View() {
    return State().view;
}
const GameRecordStore::Filter& HistoryWindow::Filter() {
    return State().filter;
}
int HistoryWindow::Chosen() {
    return State().chosen;
}
