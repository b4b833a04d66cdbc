/*
 * Turns bytes into Base64 text and back, with Nettle doing the conversion. Decoding first reduces
 * the text to a compact form without whitespace and checks its shape, so the library sees only
 * whole groups of four characters; refusal at either stage ends in none.
 */
#include "engine/io/base64.h"

#include <nettle/base64.h>

#include "engine/io/text.h"

namespace eng {
namespace {

bool isAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool isSkippedSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text without whitespace when it is well-formed Base64, else none.
std::optional<std::string> canonicalBase64(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : stripByteOrderMark(text))
        if (!isSkippedSpace(c)) compact.push_back(c);
    if (compact.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    while (padding < 2 && padding < compact.size() && compact[compact.size() - 1 - padding] == '=') ++padding;
    // Checks all but the trailing padding, so an '=' further forward is refused: "TW=E" fails
    // here, while "TWE=" has one padding character and three to check.
    for (std::size_t i = 0; i + padding < compact.size(); ++i)
        if (!isAlphabet(compact[i])) return std::nullopt;
    return compact;
}

}  // namespace

std::string encodeBase64(std::span<const std::uint8_t> bytes) {
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    if (!bytes.empty()) base64_encode_raw(out.data(), bytes.size(), bytes.data());
    return out;
}

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
    const auto compact = canonicalBase64(text);
    if (!compact) return std::nullopt;
    std::vector<std::uint8_t> bytes(BASE64_DECODE_LENGTH(compact->size()));
    // Empty or whitespace-only text is valid and gives zero bytes, not none.
    if (compact->empty()) return bytes;
    base64_decode_ctx context;
    base64_decode_init(&context);
    std::size_t decoded = bytes.size();
    if (!base64_decode_update(&context, &decoded, bytes.data(), compact->size(), compact->data()) || !base64_decode_final(&context))
        return std::nullopt;
    // The buffer was sized for the longest result: "TWE=" reserves 3 bytes but decodes to 2.
    bytes.resize(decoded);
    return bytes;
}

}  // namespace eng
