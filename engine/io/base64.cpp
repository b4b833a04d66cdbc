#include "engine/io/base64.h"

#include <openssl/evp.h>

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
    for (std::size_t i = 0; i + padding < compact.size(); ++i)
        if (!isAlphabet(compact[i])) return std::nullopt;
    return compact;
}

}  // namespace

std::string encodeBase64(std::span<const std::uint8_t> bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    if (bytes.empty()) return out;
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
    const auto compact = canonicalBase64(text);
    if (!compact) return std::nullopt;
    std::vector<std::uint8_t> bytes(compact->size() / 4 * 3);
    if (compact->empty()) return bytes;
    const int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(compact->data()), static_cast<int>(compact->size()));
    if (decoded < 0) return std::nullopt;
    // EVP_DecodeBlock counts the bytes that the padding stands for.
    std::size_t padding = 0;
    for (auto it = compact->rbegin(); it != compact->rend() && *it == '='; ++it) ++padding;
    bytes.resize(static_cast<std::size_t>(decoded) - padding);
    return bytes;
}

}  // namespace eng
