// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/banner.h"

#include <stdexcept>

namespace platform {

// Creates banner views that only record what was asked. Each view lives in views_ through its
// unique_ptr, so the returned raw pointer is borrowed and stays valid when the vector grows.
BannerView* LocalBannerService::CreateBannerView(const std::string& unitId, const AdSize& size,
                                                 AdPosition position) {
    // The flag is cleared before the throw, so one request fails, leaves views_ unchanged, and the
    // next succeeds.
    if (failNextCreate) {
        failNextCreate = false;
        throw std::runtime_error("banner service unavailable");
    }
    auto view = std::make_unique<LocalBannerView>();
    view->unitId = unitId;
    view->size = size;
    view->position = position;
    views_.push_back(std::move(view));
    return views_.back().get();
}

}  // namespace platform
