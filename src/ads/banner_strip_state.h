// SPDX-License-Identifier: GPL-3.0-or-later
// ads/banner_strip_state: the banner's strip and whether its place is drawn, held by the game
// object (BannerStrip lays out the banner's place). Includes no game class.
#pragma once

#include "platform/object_handle.h"

struct BannerStripState {
    platform::ObjectHandle strip_;
    bool DrawPlaceholder = false;  // draw the banner's place where no banner service is
};
