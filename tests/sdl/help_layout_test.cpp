// SPDX-License-Identifier: GPL-3.0-or-later
// The help window's texts, laid out by the looks as the renderer draws them (the browser draws
// through the same code), at window sizes from 640x360 to 3840x2160: every text fits its box
// (nothing cut off) and no two texts meet.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "looks/looks.h"
#include "platform/display_list.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "sdl/offscreen_window.h"
#include "ui/windows_menager.h"

namespace {

// Carries over what the layout depends on: size, weight, alignment and the item's own rectangle as
// the box. The colour stays at the style's default. An alignment that is neither left nor right is
// taken as centred.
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

class HelpLayoutTest : public OffscreenWindowTest {};

TEST_F(HelpLayoutTest, everyTextFitsItsBox_andNoTwoMeet_from640x360To3840x2160) {
    const int sizes[][2] = {{640, 360}, {844, 390}, {1024, 768}, {1280, 720},
                            {1920, 1080}, {2560, 1080}, {3840, 2160}};
    for (const auto& size : sizes) {
        const std::string where = std::to_string(size[0]) + "x" + std::to_string(size[1]);
        // The fixture opens no table by itself, so each size gets its own here, paired with the
        // TearDown at the loop's end.
        OpenTable(size[0], size[1]);
        WindowsMenager::OpenHelpWindow();
        Settle();
        Frames(2);
        platform::GameObject* help = WindowsMenager::_ActiveWindow.get();
        ASSERT_NE(help, nullptr) << where;
        // The display list covers the whole scene, so the ids of the window's hierarchy keep the
        // table's own texts out of the check.
        std::set<std::uint64_t> ids;
        for (platform::GameObject* o : help->Hierarchy()) ids.insert(o->id());
        platform::Runtime& rt = platform::Runtime::Get();
        const platform::DisplayList list =
            platform::BuildDisplayList(rt, rt.screenWidth(), rt.screenHeight());
        std::vector<Placed> texts;
        for (const platform::DisplayItem& item : list.items) {
            if (item.kind != platform::DisplayItemKind::Text || !ids.count(item.object)) continue;
            // For a text item the name is the string shown. The box comes back relative to the
            // item's rectangle: with rect.x 100, box.x 5 and width 40, the text spans 105 to 145
            // in the output.
            const looks::TextBox box = looks::LaidOutTextBox(item.name, StyleOf(item));
            // Half a pixel of give for the rounding of the line heights.
            EXPECT_TRUE(box.x >= -0.5 && box.y >= -0.5 && box.x + box.width <= item.rect.w + 0.5 &&
                        box.y + box.height <= item.rect.h + 0.5)
                << where << ": \"" << item.name << "\" is cut off: it needs " << box.width << "x"
                << box.height << " of its box " << item.rect.w << "x" << item.rect.h;
            texts.push_back({item.name, item.rect.x + box.x, item.rect.y + box.y,
                             item.rect.x + box.x + box.width, item.rect.y + box.y + box.height});
        }
        // Without this floor a filter that matched nothing would let the test pass with no text
        // checked.
        ASSERT_GE(texts.size(), 30u) << where;
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j) {
                const Placed& a = texts[i];
                const Placed& b = texts[j];
                // Strict comparisons let boxes share an edge: 10 to 50 and 50 to 90 do not meet.
                // An overlap needs both axes.
                EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1)
                    << where << ": \"" << a.text << "\" and \"" << b.text << "\" meet";
            }
        // Called by hand to close this size's table before the next opens. The framework calls it
        // again after the test, so it must bear a second call.
        TearDown();
    }
}
