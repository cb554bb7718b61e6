// SPDX-License-Identifier: GPL-3.0-or-later
// game/controller/board_menager: the press handler of the table surface behind the cards: a press
// on the empty table drops the selection and the hint.
#pragma once

#include "platform/component.h"

class BoardMenager : public platform::Component {
  public:
    bool HandlesPointerDown() const override { return true; }
    void OnPointerDown() override;
};
