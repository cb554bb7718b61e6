// SPDX-License-Identifier: GPL-3.0-or-later
// The banner's place on a desktop, where no banner service is: nothing is drawn there, while
// the banner is shown and hidden as ever; the placeholder is drawn only when asked for.
#include "ads/banner_strip.h"

#include <gtest/gtest.h>

#include "game/controller/general.h"
#include "platform/banner.h"
#include "platform/game_object.h"
#include "support/game_fixture.h"

namespace {

class BannerStripTest : public GameTest {
  protected:
    static bool BannerShown() {
        const auto* local =
            dynamic_cast<const platform::LocalBannerService::LocalBannerView*>(General::Banner());
        return local && local->visible;
    }
};

TEST_F(BannerStripTest, withoutABannerService_nothingIsDrawn_butTheBannerStillShowsAndHides) {
    for (const bool placeholder : {false, true}) {
        SCOPED_TRACE(placeholder ? "--banner-placeholder" : "plain");
        BannerStrip::DrawPlaceholder() = placeholder;
        NewGame(2);
        General::ShowBanner();  // as the variant buttons do
        backend->Step();
        EXPECT_TRUE(BannerShown());
        ASSERT_NE(BannerStrip::Strip(), nullptr);
        EXPECT_EQ(BannerStrip::Strip()->activeInHierarchy(), placeholder);
        General::HideBanner();
        backend->Step();
        EXPECT_FALSE(BannerShown());
        EXPECT_FALSE(BannerStrip::Strip()->activeInHierarchy());
    }
}

}  // namespace
