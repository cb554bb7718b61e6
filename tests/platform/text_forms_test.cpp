// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_forms.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/time_span.h"
#include "support/decimal_comma_locale.h"

using platform::TimeSpan;
using platform::Vector3;

// Each row is checked in both directions, so a text must be exactly what is written and must read
// back to the same tick count.
TEST(TimeSpanText, fileForm_bothWays) {
    struct Case {
        TimeSpan span;
        const char* text;
    };
    // The fraction has seven digits, one tick being the last: an hour and one tick, negated, is
    // -01:00:00.0000001, and 316 ms is padded to .3160000. A fraction or a day count of zero is
    // left out altogether.
    const Case cases[] = {
        {TimeSpan::FromParts(0, 0, 2, 41, 316), "00:02:41.3160000"},
        {TimeSpan::FromParts(1, 2, 3, 4), "1.02:03:04"},
        {TimeSpan(), "00:00:00"},
        {TimeSpan(-TimeSpan::FromParts(0, 1, 0, 0).Ticks() - 1), "-01:00:00.0000001"},
        {TimeSpan::FromParts(12, 23, 59, 59, 999), "12.23:59:59.9990000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.span.ToFileText(), c.text);
        EXPECT_EQ(TimeSpan::Parse(c.text), c.span) << c.text;
    }
}

// TryParse reports the failure, while Parse turns it into a zero span, which cannot be told from a
// valid 00:00:00.
TEST(TimeSpanText, unreadableText_givesZero) {
    // Besides plain garbage, these cover fields just out of range (60 minutes, 24 hours), an
    // eighth decimal and trailing characters.
    for (const char* text : {"", "abc", "12:", "1:2:3:4", "00:60:00", "24:00:00",
                             "00:00:00.12345678", "--1:00", "1.2.3", "00:00:00x"}) {
        TimeSpan out(123);
        EXPECT_FALSE(TimeSpan::TryParse(text, out)) << text;
        EXPECT_EQ(TimeSpan::Parse(text), TimeSpan()) << text;
    }
    // Spaces around the text are allowed. A lone number means days, and two numbers mean hours and
    // minutes.
    EXPECT_EQ(TimeSpan::Parse(" 00:01:00 "), TimeSpan::FromParts(0, 0, 1, 0));
    EXPECT_EQ(TimeSpan::Parse("3"), TimeSpan::FromParts(3, 0, 0, 0));
    EXPECT_EQ(TimeSpan::Parse("00:05"), TimeSpan::FromParts(0, 0, 5, 0));
}

// The last day allowed holds only part of its hours: what lies past the largest tick count is
// clamped to it (the smallest for a negative span) instead of overflowing.
TEST(TimeSpanText, theLargestSpans_clampInsteadOfOverflowing) {
    // At ten million ticks a second the largest 64-bit count is 10675199.02:48:05.4775807. The
    // first row hits it exactly, the second is one tick over and clamps. The negative limit
    // reaches one tick further, so -INT64_MAX is still an ordinary value.
    const struct {
        const char* text;
        std::int64_t ticks;
    } cases[] = {
        {"10675199.02:48:05.4775807", INT64_MAX},
        {"10675199.02:48:05.4775808", INT64_MAX},
        {"10675199.23:59:59", INT64_MAX},
        {"10675199.23:59:59.9999999", INT64_MAX},
        {"-10675199.23:59:59", INT64_MIN},
        {"-10675199.02:48:05.4775807", -INT64_MAX},
        {"10675199", 10'675'199 * TimeSpan::TicksPerDay},
        {"10675198.23:59:59",
         10'675'198 * TimeSpan::TicksPerDay + TimeSpan::FromParts(0, 23, 59, 59).Ticks()},
    };
    for (const auto& c : cases) {
        TimeSpan out;
        EXPECT_TRUE(TimeSpan::TryParse(c.text, out)) << c.text;
        EXPECT_EQ(out.Ticks(), c.ticks) << c.text;
    }
    // Clamping applies only within the last allowed day; one day more is refused outright.
    TimeSpan out;
    EXPECT_FALSE(TimeSpan::TryParse("10675200.00:00:00", out));
}

// Days and fractions are dropped, so 1 day 02:03:04 shows the same text as 02:03:04.
TEST(TimeSpanText, displayForm_hoursWrapAtADay) {
    EXPECT_EQ(TimeSpan::FromParts(0, 0, 2, 41, 316).ToDisplayText(), "00:02:41");
    EXPECT_EQ(TimeSpan::FromParts(1, 2, 3, 4).ToDisplayText(), "02:03:04");
    EXPECT_EQ(TimeSpan().ToDisplayText(), "00:00:00");
}

// 161.3164 s is 161316.4 ms and becomes 161316, or 2:41.316. Half a millisecond goes up to one. A
// value far out of range gives zero here, whereas oversized text is clamped.
TEST(TimeSpanText, secondsToNearestMillisecond) {
    EXPECT_EQ(TimeSpan::FromSecondsToNearestMillisecond(161.3164),
              TimeSpan::FromParts(0, 0, 2, 41, 316));
    EXPECT_EQ(TimeSpan::FromSecondsToNearestMillisecond(0.0005),
              TimeSpan(TimeSpan::TicksPerMillisecond));
    EXPECT_EQ(TimeSpan::FromSecondsToNearestMillisecond(1e300), TimeSpan());
}

namespace {

// Four significant digits, plain from 0.0001 up to below 10000 and with an exponent outside that.
// The choice is made after rounding: 9999.5 becomes 10000 and so prints as 1E+04. A tie goes away
// from zero, 12345 giving 1.235E+04, and negative zero loses its sign.
const struct {
    float value;
    const char* text;
} kFloatCases[] = {
    {-5.4f, "-5.4"},
    {0.625f, "0.625"},
    {1.f, "1"},
    {-0.05f, "-0.05"},
    {0.0001234f, "0.0001234"},
    {0.00001234f, "1.234E-05"},
    {12345.f, "1.235E+04"},
    {0.f, "0"},
    {-0.f, "0"},
    {2.66f, "2.66"},
    {1.18f, "1.18"},
    {-0.01f, "-0.01"},
    {3.92f, "3.92"},
    {1000.f, "1000"},
    {9999.5f, "1E+04"},
    {0.925f, "0.925"},
    {-1.7f, "-1.7"},
    {1.23456f, "1.235"},
};

// Kept apart from the tests so that the same checks can run once as they are and once under a
// locale with a decimal comma.
void ExpectFloatForms() {
    for (const auto& c : kFloatCases) {
        EXPECT_EQ(platform::FormatFloat4(c.value), c.text);
        // Only that the text can be read is checked, not the value: four digits may lose some of
        // it, as when 1.23456 is written as 1.235.
        float back = 0;
        ASSERT_TRUE(platform::TryParseFloat(c.text, back)) << c.text;
    }
    EXPECT_EQ(platform::FormatPosition({-5.4f, 1, 0}), "(-5.4, 1, 0)");
    Vector3 v;
    std::string error;
    ASSERT_TRUE(platform::TryParsePosition("(-0.6, 0.625, -0.05)", v, error)) << error;
    EXPECT_EQ(v, Vector3(-0.6f, 0.625f, -0.05f));
}

}  // namespace

TEST(PositionText, fourSignificantDigits_plainOrENotation) {
    ExpectFloatForms();
}

TEST(PositionText, sameUnderADecimalCommaLocale) {
    TempDir dir;
    if (!UseDecimalCommaLocale(dir))
        GTEST_SKIP() << "no decimal-comma locale could be made (localedef missing)";
    // printf follows the C locale. Without this probe the checks below could run with a decimal
    // point and pass without proving anything.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
    EXPECT_STREQ(buffer, "1,5");  // the locale is really in force
    ExpectFloatForms();
    // The locale belongs to the whole process, so later tests would inherit the comma. A failed
    // ASSERT inside ExpectFloatForms leaves only that helper, so this line is still reached.
    UseClassicLocale();
}

// The first and last characters are dropped whatever they are, the rest is split at commas, and
// the first three pieces, with spaces around them allowed, must be numbers.
TEST(PositionText, parseFollowsTheReadersRules) {
    Vector3 v;
    std::string error;
    EXPECT_TRUE(platform::TryParsePosition("( 1 , 2.5 ,3, 99)", v, error));  // extra pieces ignored
    EXPECT_EQ(v, Vector3(1, 2.5f, 3));
    EXPECT_TRUE(
        platform::TryParsePosition("[1.234E-05, -2, 1E+04]", v, error));  // any outer characters
    EXPECT_EQ(v, Vector3(1.234e-5f, -2, 1e4f));
    // Too few pieces, an empty piece and non-numbers fail. So does 1e39, which is beyond the float
    // range of about 3.4e38, and nan, although many number parsers accept it.
    for (const char* bad :
         {"", "(", "(1, 2)", "(a, b, c)", "(1,,3)", "(1e39, 0, 0)", "(nan, 0, 0)"}) {
        // Cleared each time, so that a message left by the previous text cannot pass for this
        // one's.
        error.clear();
        EXPECT_FALSE(platform::TryParsePosition(bad, v, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(ValueText, integersAndBooleans) {
    EXPECT_EQ(platform::FormatInt(-1), "-1");
    EXPECT_EQ(platform::FormatBool(true), "True");
    EXPECT_EQ(platform::FormatBool(false), "False");
    EXPECT_EQ(platform::ParseIntOrZero(" 1000 "), 1000);
    EXPECT_EQ(platform::ParseIntOrZero("-10"), -10);
    EXPECT_EQ(platform::ParseIntOrZero("+7"), 7);
    // Fractions, hex and inner spaces are refused whole instead of being read up to the first odd
    // character, and 99999999999 does not fit in 32 bits. The zero returned looks the same as a
    // real "0".
    for (const char* bad : {"", "1.5", "abc", "99999999999", "1 2", "0x10"})
        EXPECT_EQ(platform::ParseIntOrZero(bad), 0);
    // Case and surrounding spaces do not matter, so the "True" that FormatBool writes reads back.
    // Other words, and even "1", count as false.
    EXPECT_TRUE(platform::ParseBoolOrFalse(" TRUE "));
    EXPECT_TRUE(platform::ParseBoolOrFalse("true"));
    EXPECT_FALSE(platform::ParseBoolOrFalse("False"));
    EXPECT_FALSE(platform::ParseBoolOrFalse("yes"));
    EXPECT_FALSE(platform::ParseBoolOrFalse("1"));
}
