// SPDX-License-Identifier: GPL-3.0-or-later
// platform/banner: the banner-advertising service as the game sees it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

// A banner size in density-independent pixels, or the service's automatic size.
struct AdSize {
    int width = 0;
    int height = 0;
    bool autoSize = false;
};

enum class AdPosition { Top, Bottom };

// An advertisement request; the game builds it without options.
struct AdRequest {
    class Builder {
      public:
        AdRequest Build() const { return AdRequest{}; }
    };
};

class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class BannerService {
  public:
    virtual ~BannerService() = default;
    // Creates a banner view; the service keeps ownership. May fail with std::runtime_error.
    virtual BannerView* CreateBannerView(const std::string& unitId, const AdSize& size,
                                         AdPosition position) = 0;
};

// A service that serves no advertisements: it records what was asked, and a front end can
// draw a banner-sized strip where the banner would be.
class LocalBannerService : public BannerService {
  public:
    class LocalBannerView : public BannerView {
      public:
        std::string unitId;
        AdSize size;
        AdPosition position = AdPosition::Top;
        int loads = 0;
        bool visible = true;  // a new banner view shows itself, as the real service does
        void LoadAd(const AdRequest&) override { ++loads; }
        void Show() override { visible = true; }
        void Hide() override { visible = false; }
    };

    BannerView* CreateBannerView(const std::string& unitId, const AdSize& size,
                                 AdPosition position) override;
    // The views made so far, in order.
    const std::vector<std::unique_ptr<LocalBannerView>>& views() const { return views_; }
    // Makes the next CreateBannerView fail (tests of the game's error path).
    bool failNextCreate = false;

  private:
    std::vector<std::unique_ptr<LocalBannerView>> views_;
};

}  // namespace platform
