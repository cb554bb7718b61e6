// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the help window and of a history row, laid out by the looks as the renderer
// draws them (the browser draws through the same code), at window sizes from 640x360 to
// 3840x2160: every text fits its box (nothing cut off) and no two texts meet.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "looks/looks.h"
#include "platform/controls.h"
#include "platform/display_list.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "sdl/offscreen_window.h"
#include "ui/history_view.h"
#include "ui/history_window.h"
#include "ui/windows_menager.h"

namespace {

looks::TextStyle StyleOf(const platform::DisplayItem& item) {
    looks::TextStyle style;
    style.pixelSize = item.text.pixelSize;
    style.bold = item.text.bold;
    style.boxWidth = item.rect.w;
    style.boxHeight = item.rect.h;
    style.align = item.text.align == platform::TextAlign::Left    ? looks::Align::Left
                  : item.text.align == platform::TextAlign::Right ? looks::Align::Right
                                                                  : looks::Align::Center;
    return style;
}

struct Placed {
    std::string text;
    double x0, y0, x1, y1;  // output pixels
};

}  // namespace

class WindowTextLayoutTest : public OffscreenWindowTest {
  protected:
    // The texts of the window drawn at the output's size, each where its lines lie; every one
    // must fit its box.
    std::vector<Placed> LaidOutTexts(platform::GameObject* window, const std::string& where) {
        std::set<std::uint64_t> ids;
        for (platform::GameObject* o : window->Hierarchy()) ids.insert(o->id());
        platform::Runtime& rt = platform::Runtime::Get();
        const platform::DisplayList list =
            platform::BuildDisplayList(rt, rt.screenWidth(), rt.screenHeight());
        std::vector<Placed> texts;
        for (const platform::DisplayItem& item : list.items) {
            if (!ids.count(item.object)) continue;
            if (item.kind == platform::DisplayItemKind::Sprite && item.name == "choice")
                rowBack = item.rect;
            if (item.kind != platform::DisplayItemKind::Text) continue;
            const looks::TextBox box = looks::LaidOutTextBox(item.name, StyleOf(item));
            // Half a pixel of give for the rounding of the line heights.
            EXPECT_TRUE(box.x >= -0.5 && box.y >= -0.5 && box.x + box.width <= item.rect.w + 0.5 &&
                        box.y + box.height <= item.rect.h + 0.5)
                << where << ": \"" << item.name << "\" is cut off: it needs " << box.width << "x"
                << box.height << " of its box " << item.rect.w << "x" << item.rect.h;
            texts.push_back({item.name, item.rect.x + box.x, item.rect.y + box.y,
                             item.rect.x + box.x + box.width, item.rect.y + box.y + box.height});
        }
        return texts;
    }
    static void ExpectNoTwoMeet(const std::vector<Placed>& texts, const std::string& where) {
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j) {
                const Placed& a = texts[i];
                const Placed& b = texts[j];
                EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1)
                    << where << ": \"" << a.text << "\" and \"" << b.text << "\" meet";
            }
    }
    platform::PixelRect rowBack;  // the last row's band seen
};

constexpr int Sizes[][2] = {{640, 360},   {844, 390},   {1024, 768}, {1280, 720},
                            {1920, 1080}, {2560, 1080}, {3840, 2160}};

TEST_F(WindowTextLayoutTest, help_everyTextFitsItsBox_andNoTwoMeet_from640x360To3840x2160) {
    for (const auto& size : Sizes) {
        const std::string where = std::to_string(size[0]) + "x" + std::to_string(size[1]);
        OpenTable(size[0], size[1]);
        WindowsMenager::OpenHelpWindow();
        Settle();
        Frames(2);
        platform::GameObject* help = WindowsMenager::_ActiveWindow().get();
        ASSERT_NE(help, nullptr) << where;
        const std::vector<Placed> texts = LaidOutTexts(help, where);
        ASSERT_GE(texts.size(), 30u) << where;
        ExpectNoTwoMeet(texts, where);
        TearDown();
    }
}

// A row of the history with the widest texts its columns take: each fits its column, none
// meets the next, and all lie inside the row's band, clear of its edges.
TEST_F(WindowTextLayoutTest, historyRow_theWidestTextsFitTheirColumns_insideTheRow) {
    const char* widest[][2] = {{"Row0Date", "2027-12-28 23:58"}, {"Row0Variant", "4 suits"},
                               {"Row0Deal", "4294967295"},       {"Row0Grade", "Medium"},
                               {"Row0Result", "Won (daily)"},    {"Row0Score", "-1999"},
                               {"Row0Time", "123:59:58"},        {"Row0Moves", "99999"}};
    for (const auto& size : Sizes) {
        const std::string where = std::to_string(size[0]) + "x" + std::to_string(size[1]);
        OpenTable(size[0], size[1]);
        HistoryWindow::Open();
        Settle();
        platform::GameObject* window = WindowsMenager::_ActiveWindow().get();
        ASSERT_NE(window, nullptr) << where;
        for (int row = 1; row < HistoryView::RowsPerPage; ++row)
            window->FindInHierarchy("Row" + std::to_string(row))->SetActive(false);
        window->FindInHierarchy("Row0")->SetActive(true);
        for (const auto& [name, text] : widest)
            window->FindInHierarchy(name)->GetComponent<platform::TextLabel>()->text = text;
        platform::Runtime::Get().scene().MarkChanged();
        Frames(1);
        std::vector<Placed> row;
        for (const Placed& p : LaidOutTexts(window, where))
            for (const auto& [name, text] : widest)
                if (p.text == text) row.push_back(p);
        ASSERT_EQ(row.size(), std::size(widest)) << where;
        ExpectNoTwoMeet(row, where);
        ASSERT_FALSE(rowBack.empty()) << where;
        const double edge = rowBack.h * 0.1;  // a clear margin at both ends of the band
        for (const Placed& p : row)
            EXPECT_TRUE(p.x0 >= rowBack.x + edge && p.x1 <= rowBack.x + rowBack.w - edge &&
                        p.y0 >= rowBack.y && p.y1 <= rowBack.y + rowBack.h)
                << where << ": \"" << p.text << "\" reaches the edge of its row";
        TearDown();
    }
}
