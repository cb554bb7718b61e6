// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_forms.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

// The browser build's standard library (libc++) has no float to_chars/from_chars; there the
// C library does the same work. Its printf prints exact digits and the browser runs in the C
// locale, so the output is the same; the parser first checks the text has the one form that
// from_chars accepts (no hex, no spaces, no sign but a leading minus), then converts.
#if defined(_LIBCPP_VERSION)
char* ScientificDigits(char* begin, char* end, double value) {
    const int n = std::snprintf(begin, static_cast<size_t>(end - begin), "%.40e", value);
    return begin + (n < 0 ? 0 : std::min<int>(n, static_cast<int>(end - begin) - 1));
}

bool ParseFloatText(std::string_view text, float& out) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j, ++expDigits;
        if (expDigits > 0) i = j;  // "1e" is the number 1 followed by a stray "e"
    }
    if (i != text.size()) return false;
    const std::string copy(text);
    errno = 0;
    const float parsed = std::strtof(copy.c_str(), nullptr);
    if (errno == ERANGE) return false;
    out = parsed;
    return true;
}
#else
char* ScientificDigits(char* begin, char* end, double value) {
    return std::to_chars(begin, end, value, std::chars_format::scientific, 40).ptr;
}
#endif

}  // namespace

std::string FormatInt(long long value) {
    return std::to_string(value);
}

std::string FormatBool(bool value) {
    return value ? "True" : "False";
}

std::string FormatFloat4(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f) return "0";  // negative zero is written as plain 0

    // The exact decimal digits of the value, then rounded to 4 significant digits with halves
    // away from zero (12345 gives 1.235E+04, not the even 1.234E+04).
    char buffer[80];
    const std::string sci(
        buffer, ScientificDigits(buffer, buffer + sizeof buffer, static_cast<double>(value)));
    const size_t e = sci.find('e');
    int exponent = std::atoi(sci.c_str() + e + 1);
    const bool negative = sci[0] == '-';
    std::string all;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (sci[i] != '.') all += sci[i];
    std::string digits = all.substr(0, 4);
    if (all[4] >= '5') {
        int i = 3;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9')
            digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++digits[static_cast<size_t>(i)];
        } else {
            digits = "1000";
            ++exponent;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= -4 && exponent <= 3) {
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const size_t integerDigits = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= integerDigits) {
                out += digits;
                out.append(integerDigits - digits.size(), '0');
            } else {
                out += digits.substr(0, integerDigits);
                out += '.';
                out += digits.substr(integerDigits);
            }
        }
    } else {
        out += digits.substr(0, 1);
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += exp;
    }
    return out;
}

std::string FormatPosition(const Vector3& v) {
    return "(" + FormatFloat4(v.x) + ", " + FormatFloat4(v.y) + ", " + FormatFloat4(v.z) + ")";
}

std::string_view TrimWhiteSpace(std::string_view text) {
    auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

namespace {

// The whole text (white space around it and one leading '+' allowed) as a number of type T;
// false, value untouched, when it is not one or does not fit.
template <typename T>
bool TryParseNumber(std::string_view text, T& value) {
    text = TrimWhiteSpace(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    T parsed = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

}  // namespace

bool TryParseInt(std::string_view text, int& value) {
    return TryParseNumber(text, value);
}

int ParseIntOrZero(std::string_view text) {
    int value = 0;
    return TryParseInt(text, value) ? value : 0;
}

bool TryParseBool(std::string_view text, bool& value) {
    text = TrimWhiteSpace(text);
    auto equalsIgnoringCase = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i) {
            char c = text[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i]) return false;
        }
        return true;
    };
    if (equalsIgnoringCase("true")) {
        value = true;
        return true;
    }
    if (equalsIgnoringCase("false")) {
        value = false;
        return true;
    }
    return false;
}

bool ParseBoolOrFalse(std::string_view text) {
    bool value = false;
    return TryParseBool(text, value) && value;
}

bool TryParseFloat(std::string_view text, float& value) {
    float parsed = 0;
#if defined(_LIBCPP_VERSION)
    // No float from_chars here: the same trimming, then the C library's conversion.
    text = TrimWhiteSpace(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || !ParseFloatText(text, parsed) || !std::isfinite(parsed)) return false;
#else
    if (!TryParseNumber(text, parsed) || !std::isfinite(parsed)) return false;
#endif
    value = parsed;
    return true;
}

bool TryParsePosition(std::string_view text, Vector3& value, std::string& error) {
    if (text.size() < 2) {
        error = "position text too short: \"" + std::string(text) + "\"";
        return false;
    }
    const std::string_view inner = text.substr(1, text.size() - 2);
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t comma = inner.find(',', start);
        pieces.push_back(inner.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (pieces.size() < 3) {
        error = "position needs three components: \"" + std::string(text) + "\"";
        return false;
    }
    float components[3];
    for (int i = 0; i < 3; ++i) {
        if (!TryParseFloat(pieces[static_cast<size_t>(i)], components[i])) {
            error = "position component is not a number: \"" +
                    std::string(pieces[static_cast<size_t>(i)]) + "\"";
            return false;
        }
    }
    value = Vector3(components[0], components[1], components[2]);
    return true;
}

}  // namespace platform
