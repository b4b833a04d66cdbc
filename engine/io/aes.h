#pragma once
// AES-256 in ECB mode with PKCS#7 padding: the cipher of the save format.
// ECB maps equal 16-byte blocks to equal cipher blocks; that is the format,
// not a choice made here.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace eng {

inline constexpr std::size_t kAes256KeySize = 32;

// A key must be exactly 32 bytes. Callers check with this before using one;
// the cipher functions return none for any other size.
constexpr bool isAes256Key(std::string_view key) { return key.size() == kAes256KeySize; }

std::optional<std::vector<std::uint8_t>> encryptAes256Ecb(std::span<const std::uint8_t> plain, std::string_view key);

// None for a wrong key size, a length that is no multiple of the block size,
// or bad padding (which is also what a wrong key usually gives).
std::optional<std::vector<std::uint8_t>> decryptAes256Ecb(std::span<const std::uint8_t> cipher, std::string_view key);

}  // namespace eng
