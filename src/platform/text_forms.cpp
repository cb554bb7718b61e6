// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_forms.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace platform {

std::string FormatInt(long long value) { return std::to_string(value); }

std::string FormatBool(bool value) { return value ? "True" : "False"; }

std::string FormatFloat4(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f) return "0";  // negative zero is written as plain 0

    // The exact decimal digits of the value, then rounded to 4 significant digits with halves
    // away from zero (12345 gives 1.235E+04, not the even 1.234E+04).
    char buffer[80];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::scientific, 40);
    const std::string sci(buffer, result.ptr);
    const size_t e = sci.find('e');
    int exponent = std::atoi(sci.c_str() + e + 1);
    const bool negative = sci[0] == '-';
    std::string all;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (sci[i] != '.') all += sci[i];
    std::string digits = all.substr(0, 4);
    if (all[4] >= '5') {
        int i = 3;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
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
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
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

bool TryParseInt(std::string_view text, int& value) { return TryParseNumber(text, value); }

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
    if (!TryParseNumber(text, parsed) || !std::isfinite(parsed)) return false;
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
        pieces.push_back(inner.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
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
            error = "position component is not a number: \"" + std::string(pieces[static_cast<size_t>(i)]) + "\"";
            return false;
        }
    }
    value = Vector3(components[0], components[1], components[2]);
    return true;
}

}  // namespace platform
