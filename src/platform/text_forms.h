// SPDX-License-Identifier: GPL-3.0-or-later
// platform/text_forms: how numbers, booleans and positions are written to and read from files.
// Everything here ignores the user's locale: a point is always the decimal separator.
#pragma once

#include <string>
#include <string_view>

#include "platform/math.h"

namespace platform {

// Decimal digits with a leading "-" for negatives.
std::string FormatInt(long long value);
// "True" or "False".
std::string FormatBool(bool value);
// At most 4 significant digits, trailing zeros dropped; plain decimal when the decimal
// exponent is -4 to 3, otherwise mantissa, "E", sign and at least two exponent digits.
std::string FormatFloat4(float value);
// "(x, y, z)" with each component written by FormatFloat4.
std::string FormatPosition(const Vector3& v);

// An optional sign and decimal digits, white space around allowed; false when the text is not
// such a number or does not fit 32 bits.
bool TryParseInt(std::string_view text, int& value);
// The integer, or 0 when the text does not parse.
int ParseIntOrZero(std::string_view text);
// "true"/"false" in any letter case, white space around allowed.
bool TryParseBool(std::string_view text, bool& value);
// The boolean, or false when the text does not parse.
bool ParseBoolOrFalse(std::string_view text);
// A finite float in plain or E notation, white space around allowed.
bool TryParseFloat(std::string_view text, float& value);
// Drops the first and last character, splits the rest at commas and reads the first three
// pieces as floats. On failure returns false and says why in error.
bool TryParsePosition(std::string_view text, Vector3& value, std::string& error);

std::string_view TrimWhiteSpace(std::string_view text);

}  // namespace platform
