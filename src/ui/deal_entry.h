// SPDX-License-Identifier: GPL-3.0-or-later
// ui/deal_entry: the "Deal number" entry of the variant choice window. While that window is
// shown, digit keys type a number and Backspace takes the last digit back; Return presses the
// window's default button, which is made the variant played last. The variant buttons deal the
// typed number; with nothing typed the game chooses the deal.
#pragma once

#include <string>

#include "platform/component.h"

class DealEntry : public platform::Component {
  public:
    // What is typed now (digits only).
    static std::string& Typed();
    // The variant Return deals: the one played last, two suits (the window's default) at first.
    static int& LastVariant();

    // The whole entry typed at once (a phone's number keyboard in the page's box): digits
    // only, no leading zeros, no more than the largest deal number. False, the entry kept,
    // for anything else; nothing while the entry is not shown.
    static bool Type(const std::string& text);
    // The entry's box in the variant choice window while that window is shown, else null.
    static platform::GameObject* ShownBox();

    // Before a variant button deals: a typed number becomes the requested deal; an entry
    // left empty asks for none. Does nothing unless the entry was shown.
    static void Commit();

    // Makes the variant played last the default button of the variant choice window. Called
    // as the window is made, so that the focus frame and Return follow it from its first frame.
    static void MarkLastVariant(platform::GameObject* window);

    void Update() override;
};
