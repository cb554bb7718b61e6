// SPDX-License-Identifier: GPL-3.0-or-later
// layout/display_size_label: the diagnostic label `test` that shows the screen size.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/object_handle.h"

class test : public platform::Component {
  public:
    static platform::ObjectHandle& text();  // the label found on its own object; only it is written

    // "H:<height> W:<width> proporion:<width / height, integer division, 0 for height 0>".
    static std::string DisplaySize();
    static void ChangeText(const std::string& daj);
    void Awake() override;
};
