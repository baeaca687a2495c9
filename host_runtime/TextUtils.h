#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Text comparison and number conversion with the conventions of parameter texts and
// settings files. Texts are 8-bit; only the ASCII letters have a letter case.
namespace rt {

// Equal as they stand, or equal without case once both are trimmed of the characters
// with codes up to 32 (the space and the control characters).
bool SameTextTrimmed(std::string_view a, std::string_view b);

// A whole number: leading spaces, an optional sign, then decimal digits or hexadecimal
// digits introduced by "$", "x" or "0x" (up to 32 bits, read as their two's complement).
// An empty text reads as 0. On failure the answer is false and value receives the 1-based
// position of the first offending character (one past the end when the text stops early).
bool TextToInteger(std::string_view text, int32_t& value);

// The same rule for a floating-point literal: leading spaces, an optional sign, digits with
// "." as the decimal point, an optional exponent ("e" or "E", an optional sign, digits).
bool TextToFloat(std::string_view text, double& value);

std::string IntegerToText(int32_t value);

// Fixed-point with exactly two decimals: 0.5 is "0.50".
std::string FloatToText(double value);

void RemoveSpaces(std::string& text);

// Natural order: -1, 0 or 1. Spaces are ignored, runs of digits compare as numbers by
// their last 8 digits, other runs byte-wise with letter case counting; texts equal in
// that order fall back to their byte-wise order.
int CompareNatural(std::string_view a, std::string_view b);

} // namespace rt
