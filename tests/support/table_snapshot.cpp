// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/table_snapshot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "platform/math.h"

namespace {
// A card's place to three decimals. Two ways to the same table (a replay, a load) may add up a
// place in another order and land a hair either side of a rounding step (-1.0175000 and
// -1.0174999), so the rounding's steps are moved off the places that spacings of a few
// decimals land on.
std::string PlaceOf(const platform::Vector3& v) {
    auto fixed = [](float f) {
        char text[32];
        const double stepped = std::floor(double(f) * 1000.0 + 0.5 + 0.0237) / 1000.0;
        std::snprintf(text, sizeof text, "%.3f", stepped == 0.0 ? 0.0 : stepped);
        return std::string(text);
    };
    return "(" + fixed(v.x) + ", " + fixed(v.y) + ", " + fixed(v.z) + ")";
}
}  // namespace

std::vector<std::string> TableSnapshot() {
    std::vector<std::string> lines;
    auto id = [](const PlayingCard* c) { return c ? c->ID() : std::string("null"); };
    for (const PlayingCard* c : General::Cards()) {
        // A card in the stock keeps the column of an earlier deal, which nothing reads there.
        const std::string name = c->IsAdditionalCard ? c->ID() + ": " + std::to_string(c->Value()) +
                                                           "/" + std::to_string(c->Color())
                                                     : c->ToString();
        std::string line = name + " before " + id(c->before) + " next " + id(c->next) +
                           (c->Visible() ? " up" : " down") + " at " + PlaceOf(c->CardPosition()) +
                           (c->IsAdditionalCard ? " stock" : "") + (c->IsGather ? " removed" : "");
        if (c->Visible()) line += c->shadow() ? " shaded" : " bright";
        lines.push_back(line);
    }
    std::string tops = "tops";
    for (const PlayingCard* top : General::Board()) tops += " " + id(top);
    lines.push_back(tops);
    lines.push_back("licz " + std::to_string(AddCards::licz()) + " removed " +
                    std::to_string(PlayingCard::GatherCounter()));
    return lines;
}

std::string SnapshotDifference(const std::vector<std::string>& actual,
                               const std::vector<std::string>& expected) {
    std::string out;
    const size_t n = std::max(actual.size(), expected.size());
    int shown = 0;
    for (size_t i = 0; i < n && shown < 8; ++i) {
        const std::string a = i < actual.size() ? actual[i] : "(none)";
        const std::string e = i < expected.size() ? expected[i] : "(none)";
        if (a == e) continue;
        out += "\n  got:  " + a + "\n  want: " + e;
        ++shown;
    }
    return out;
}
