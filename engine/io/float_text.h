#pragma once
// Numbers as the save format spells them: invariant culture, floats in the
// shortest text that reads back to the same bits, with the serializer's
// spellings for the special values ("-0", "INF", "-INF", "NaN") and its
// exponent form ("1E-05", "3.4028235E+38").
#include <optional>
#include <string>
#include <string_view>

namespace eng {

std::string formatFloat(float value);

// Accepts everything formatFloat writes and what other writers of the format
// produce: up to 9 (or more) significant digits, a leading '+' or '-',
// surrounding XML whitespace, 'e' or 'E' exponents. Anything else is none.
// "NaN" reads as the canonical quiet NaN.
std::optional<float> parseFloat(std::string_view text);

// A decimal 32-bit integer with optional sign and surrounding XML whitespace;
// none when malformed or out of range.
std::optional<int> parseInt(std::string_view text);

// The raw bit pattern, for diagnostics ("0x41480000").
std::string floatBitsHex(float value);

}  // namespace eng
