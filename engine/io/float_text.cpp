/*
 * Converts floats and integers to and from the text form of an XML-style format, independent of
 * the locale. Formatting takes the shortest digits that read back to the same float, then lays
 * them out plainly or with an exponent depending on their size. Parsing trims whitespace, checks
 * the grammar itself and only then lets from_chars compute the value, so anything outside that
 * grammar gives none.
 */
#include "engine/io/float_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <system_error>

namespace eng {
namespace {

std::string_view trimXmlSpace(std::string_view text) {
    constexpr std::string_view space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// digits[.digits][(e|E)[+|-]digits], at least one mantissa digit. from_chars
// alone would also take "inf", "nan(...)" and "infinity", which no writer of
// this format produces.
bool isPlainDecimal(std::string_view s) {
    std::size_t i = 0, mantissaDigits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++mantissaDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++mantissaDigits;
    }
    // Digits may stand on either side of the point, so "5." and ".5" pass and "." does not.
    if (mantissaDigits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    // Anything left over, as in "1.5f" or "1.2.3", makes the whole text invalid.
    return i == s.size();
}

// Splits the shortest scientific form "-d.ddde+XX" into its parts.
struct ShortestDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// For finite values. 150 becomes "1.5e+02", which splits into digits "15" and exponent 2: the
// point is dropped and is always understood to follow the first digit.
ShortestDigits shortestDigits(float value) {
    char buffer[48];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    ShortestDigits out;
    if (!text.empty() && text.front() == '-') {
        out.negative = true;
        text.remove_prefix(1);
    }
    const auto e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') out.digits.push_back(c);
    // from_chars does not accept a leading '+', so it is stepped over; a '-' is left for it to
    // read.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), out.exponent);
    return out;
}

// Places the point by exponent alone. Digits "15" give "0.015" for exponent -2 (one zero
// inserted), "1500" for exponent 3 (two zeros appended) and "1.5" for exponent 0.
std::string plainForm(const ShortestDigits& d) {
    std::string out = d.negative ? "-" : "";
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += d.digits;
        return out;
    }
    const int integerDigits = d.exponent + 1;
    if (count <= integerDigits) {
        out += d.digits;
        out.append(static_cast<std::size_t>(integerDigits - count), '0');
    } else {
        out += d.digits.substr(0, static_cast<std::size_t>(integerDigits));
        out += '.';
        out += d.digits.substr(static_cast<std::size_t>(integerDigits));
    }
    return out;
}

// Digits "15" with exponent 10 give "1.5E+10"; a single digit gets no point, as in "1E+10". The
// exponent has at least two digits.
std::string exponentForm(const ShortestDigits& d) {
    std::string out = d.negative ? "-" : "";
    out += d.digits[0];
    if (d.digits.size() > 1) {
        out += '.';
        out += d.digits.substr(1);
    }
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    out += exponent;
    return out;
}

}  // namespace

std::string formatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    // Zero is answered here, keeping its sign, since -0 compares equal to 0.
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    const ShortestDigits d = shortestDigits(value);
    // The serializer's general format: plain while the exponent lies in
    // [-4, precision), where precision is 7, or 9 when more digits are needed.
    const int precision = d.digits.size() <= 7 ? 7 : 9;
    // So 10000000 (one digit, exponent 7) becomes "1E+07", while 16777216 needs eight digits,
    // raises the limit to 9 and stays plain. At the low end 0.0001 is plain and 0.00001 becomes
    // "1E-05".
    return d.exponent >= -4 && d.exponent < precision ? plainForm(d) : exponentForm(d);
}

std::optional<float> parseFloat(std::string_view text) {
    text = trimXmlSpace(text);
    if (text == "INF") return std::numeric_limits<float>::infinity();
    if (text == "-INF") return -std::numeric_limits<float>::infinity();
    if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
    const bool negative = !text.empty() && text.front() == '-';
    std::string_view unsignedText = text;
    // One sign is removed here because the grammar check takes none; a second one, as in "--1", is
    // therefore refused.
    if (!unsignedText.empty() && (unsignedText.front() == '+' || unsignedText.front() == '-')) unsignedText.remove_prefix(1);
    if (!isPlainDecimal(unsignedText)) return std::nullopt;
    float value = 0;
    const auto result = std::from_chars(unsignedText.data(), unsignedText.data() + unsignedText.size(), value);
    if (result.ptr != unsignedText.data() + unsignedText.size()) return std::nullopt;
    // Out of range (beyond the float range, or so small it rounds to zero)
    // is no value any writer of the format produces from a float.
    if (result.ec != std::errc{}) return std::nullopt;
    // Negating afterwards also turns "-0" into negative zero, so it survives a round trip through
    // formatFloat.
    return negative ? -value : value;
}

std::optional<int> parseInt(std::string_view text) {
    text = trimXmlSpace(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || (text.front() == '-' && text.size() == 1)) return std::nullopt;
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Refuses values beyond the int range and trailing characters such as the point in "12.0".
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// Shows the exact bit pattern, so values that compare equal can be told apart: 1 gives 0x3f800000,
// 0 gives 0x00000000 and -0 gives 0x80000000.
std::string floatBitsHex(float value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08x", static_cast<unsigned>(std::bit_cast<std::uint32_t>(value)));
    return buffer;
}

}  // namespace eng
