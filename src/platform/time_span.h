// SPDX-License-Identifier: GPL-3.0-or-later
// platform/time_span: a duration with a text form for files and one for display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A duration counted in ticks of 100 nanoseconds.
class TimeSpan {
  public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    static constexpr TimeSpan FromParts(int days, int hours, int minutes, int seconds,
                                        int milliseconds = 0) {
        return TimeSpan(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
                        seconds * TicksPerSecond + milliseconds * TicksPerMillisecond);
    }
    // Seconds rounded to the nearest millisecond (half away from zero).
    static TimeSpan FromSecondsToNearestMillisecond(double seconds);

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    constexpr int Milliseconds() const {
        return static_cast<int>(ticks_ / TicksPerMillisecond % 1000);
    }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // File form [-][d.]hh:mm:ss[.fffffff]: days only when there are any, seven fraction
    // digits only when there is a fraction.
    std::string ToFileText() const;
    // Display form hh:mm:ss from the hours (0 to 23), minutes and seconds components.
    std::string ToDisplayText() const;
    // Reads the file form (also without seconds, "hh:mm", or a bare day count); text that does
    // not parse, or fields out of range, give zero.
    static TimeSpan Parse(std::string_view text);
    // As Parse, but says whether the text was read.
    static bool TryParse(std::string_view text, TimeSpan& result);

  private:
    std::int64_t ticks_ = 0;
};

}  // namespace platform
