// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/time_span.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace platform {

// Converts time spans, held as one signed 64-bit tick count, from seconds and to and from text.
// ToFileText and TryParse are a pair: the first writes days, clock fields and a seven-digit
// fraction, and the second reads that form back along with shorter ones. ToDisplayText is one-way,
// since it leaves out days and fraction. Input that cannot be used gives a zero span, while parsed
// text just beyond the tick range is clamped.
TimeSpan TimeSpan::FromSecondsToNearestMillisecond(double seconds) {
    if (!std::isfinite(seconds)) return TimeSpan();
    const double millis = std::round(seconds * 1000.0);
    constexpr double limit = 9.2e14;  // keeps the tick count inside 64 bits
    // Checked before the cast, because converting an out-of-range double to a 64-bit integer is
    // undefined behaviour.
    if (millis > limit || millis < -limit) return TimeSpan();
    return TimeSpan(static_cast<std::int64_t>(millis) * TicksPerMillisecond);
}

std::string TimeSpan::ToFileText() const {
    // The most negative tick count has no positive counterpart; clamp it by one tick.
    const std::int64_t t = ticks_ == INT64_MIN ? INT64_MIN + 1 : ticks_;
    const std::int64_t magnitude = t < 0 ? -t : t;
    // The fields are taken from the magnitude, so the sign is written just once, in front.
    const TimeSpan m(magnitude);
    char buffer[64];
    std::string out = t < 0 ? "-" : "";
    if (m.Days() != 0) {
        std::snprintf(buffer, sizeof buffer, "%d.", m.Days());
        out += buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", m.Hours(), m.Minutes(), m.Seconds());
    out += buffer;
    const std::int64_t fraction = magnitude % TicksPerSecond;
    if (fraction != 0) {
        // The fraction is a tick count padded to seven digits: 5,000,000 ticks give ".5000000" and
        // 1 tick gives ".0000001".
        std::snprintf(buffer, sizeof buffer, ".%07lld", static_cast<long long>(fraction));
        out += buffer;
    }
    return out;
}

std::string TimeSpan::ToDisplayText() const {
    char buffer[48];
    // Each field carries its own sign. The minus is written apart from the padded digits because
    // "%02d" counts it in the width: -5 would give "-5", not "-05".
    auto field = [](int v) {
        char b[16];
        if (v < 0)
            std::snprintf(b, sizeof b, "-%02d", -v);
        else
            std::snprintf(b, sizeof b, "%02d", v);
        return std::string(b);
    };
    std::snprintf(buffer, sizeof buffer, "%s:%s:%s", field(Hours()).c_str(),
                  field(Minutes()).c_str(), field(Seconds()).c_str());
    return buffer;
}

namespace {

// Reads 1 to maxDigits decimal digits at text[pos]; advances pos.
bool ReadNumber(std::string_view text, size_t& pos, int maxDigits, std::int64_t& value,
                int* digits = nullptr) {
    value = 0;
    int count = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // The digit limit also keeps value from overflowing; callers ask for at most 8 digits.
        if (++count > maxDigits) return false;
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    if (digits) *digits = count;
    return count > 0;
}

}  // namespace

bool TimeSpan::TryParse(std::string_view text, TimeSpan& result) {
    // Cleared first, so every failing return leaves a zero span, which Parse relies on.
    result = TimeSpan();
    size_t begin = 0, end = text.size();
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    text = text.substr(begin, end - begin);

    size_t pos = 0;
    const bool negative = pos < text.size() && text[pos] == '-';
    if (negative) ++pos;

    std::int64_t first = 0;
    if (!ReadNumber(text, pos, 8, first)) return false;
    std::int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (pos == text.size()) {  // a bare number is a count of days
        days = first;
    } else {
        // A point after the first number makes it days, and hours must follow: "1.02:30" is 1 day,
        // 2 hours and 30 minutes, but "1.5" fails for want of a colon.
        if (text[pos] == '.') {
            days = first;
            ++pos;
            if (!ReadNumber(text, pos, 2, hours)) return false;
        } else {
            hours = first;
            if (hours > 99) return false;
        }
        if (pos >= text.size() || text[pos] != ':') return false;
        ++pos;
        if (!ReadNumber(text, pos, 2, minutes)) return false;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadNumber(text, pos, 2, seconds)) return false;
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                int digits = 0;
                if (!ReadNumber(text, pos, 7, fraction, &digits)) return false;
                // Scales a short fraction to ticks: ".5" reads as 5 with one digit and becomes
                // 5,000,000.
                for (int i = digits; i < 7; ++i) fraction *= 10;
            }
        }
        if (pos != text.size()) return false;
    }
    if (hours > 23 || minutes > 59 || seconds > 59 || days > 10'675'199) return false;
    // The last day allowed holds only part of its hours: a sum past the largest tick count is
    // clamped to it (to the smallest for a negative span), as the other limits are.
    const std::int64_t withinDay =
        hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond + fraction;
    const std::int64_t largest = INT64_MAX;
    // Dividing here avoids overflow in the product below. With 10675199 days and 3 hours the
    // quotient is 10675198, so the span is clamped.
    if (days > (largest - withinDay) / TicksPerDay) {
        result = TimeSpan(negative ? INT64_MIN : largest);
        return true;
    }
    const std::int64_t ticks = days * TicksPerDay + withinDay;
    result = TimeSpan(negative ? -ticks : ticks);
    return true;
}

TimeSpan TimeSpan::Parse(std::string_view text) {
    TimeSpan result;
    TryParse(text, result);
    return result;
}

}  // namespace platform
