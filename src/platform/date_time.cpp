// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/date_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace platform {
namespace {
std::optional<LocalDateTime>& Fixed() {
    static std::optional<LocalDateTime> fixed;
    return fixed;
}
}  // namespace

LocalDateTime LocalDateTime::Now() {
    if (Fixed()) return *Fixed();
    const auto now = std::chrono::system_clock::now();
    const auto sinceEpoch = now.time_since_epoch();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count() % 1'000'000;
    LocalDateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    t.ticks = static_cast<int>((micros < 0 ? micros + 1'000'000 : micros) * 10);
    return t;
}

void LocalDateTime::SetNowForTesting(std::optional<LocalDateTime> fixed) { Fixed() = fixed; }

std::string LocalDateTime::Format(const std::string& pattern) const {
    std::string out;
    char buffer[16];
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        auto number = [&](int value, int width) {
            std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
            out += buffer;
        };
        switch (c) {
            case 'y': number(year, static_cast<int>(run)); break;
            case 'M': number(month, 2); break;
            case 'd': number(day, 2); break;
            case 'h': number(hour % 12 == 0 ? 12 : hour % 12, 2); break;
            case 'H': number(hour, 2); break;
            case 'm': number(minute, 2); break;
            case 's': number(second, 2); break;
            case 'f': {
                std::snprintf(buffer, sizeof buffer, "%07d", ticks);
                out.append(buffer, run > 7 ? 7 : run);
                break;
            }
            default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

}  // namespace platform
