// SPDX-License-Identifier: GPL-3.0-or-later
// ads/banner_strip: where the banner lies on the table while the local banner service (which
// serves no advertisements) stands in for the real one: a strip at the top centre, sized from
// the fitted table viewport by the banner's proportions (45 % of its width, 15 % of its
// height), so that it keeps its place in the layout at every window size and shape. Where no
// banner service is (the desktop) nothing is drawn there unless DrawPlaceholder is set; the
// banner's shown and hidden states are the same either way.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object_handle.h"

class BannerStrip : public platform::Component {
  public:
    // The strip's centre and size in table units; the table is 12.8 x 7.2 units, the viewport
    // the camera is fitted to.
    static platform::Vector3 Centre();
    static platform::Vector2 Size();
    // Over the table, under the windows (shown at depth -4).
    static constexpr float Depth = -3.9f;

    void Start() override;
    void Update() override;

    // The strip object, shown while the banner is.
    static platform::GameObject* Strip();
    // Draws the placeholder in the banner's place (--banner-placeholder, for tests and
    // pictures); off, the place stays empty.
    static bool& DrawPlaceholder();

  private:
    static platform::ObjectHandle& strip_();
};
