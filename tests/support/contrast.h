// SPDX-License-Identifier: GPL-3.0-or-later
// Contrast of two colours as the accessibility guidelines define it: (L1 + 0.05) / (L2 + 0.05)
// of their relative luminances, from 1 (the same) to 21 (black on white).
#pragma once

#include <algorithm>
#include <cmath>

namespace contrast {

struct Rgb {
    double r, g, b;  // 0 to 1, as stored (gamma encoded)
};

inline double Luminance(const Rgb& c) {
    auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

inline double Ratio(const Rgb& a, const Rgb& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace contrast
