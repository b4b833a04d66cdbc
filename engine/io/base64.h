#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// One line, padded, no line breaks.
std::string encodeBase64(std::span<const std::uint8_t> bytes);

// Tolerates what text files pick up on the way (one leading UTF-8 byte-order
// mark, line breaks, spaces and tabs anywhere); refuses a foreign alphabet
// (e.g. '-', '_'), missing or misplaced padding, and truncated input.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);

}  // namespace eng
