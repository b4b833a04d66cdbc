#include "engine/io/aes.h"

#include <nettle/aes.h>

#include <string.h>  // explicit_bzero

#include <algorithm>

namespace eng {
namespace {

constexpr std::size_t kBlockSize = AES_BLOCK_SIZE;

// The key schedule is wiped when it goes out of scope.
template <class Context>
struct Wiped {
    Context context{};
    ~Wiped() { explicit_bzero(&context, sizeof context); }
};

}  // namespace

// Nettle's AES is a block function; ECB is block after block, and the PKCS#7
// padding is done here. (A general-purpose library would serve as well, but
// this one keeps a few megabytes of algorithm tables out of the process.)
std::optional<std::vector<std::uint8_t>> encryptAes256Ecb(std::span<const std::uint8_t> plain, std::string_view key) {
    if (!isAes256Key(key)) return std::nullopt;
    const std::size_t padding = kBlockSize - plain.size() % kBlockSize;  // 1 to 16: a whole block when none is short
    std::vector<std::uint8_t> out(plain.begin(), plain.end());
    out.insert(out.end(), padding, static_cast<std::uint8_t>(padding));
    Wiped<aes256_ctx> schedule;
    aes256_set_encrypt_key(&schedule.context, reinterpret_cast<const std::uint8_t*>(key.data()));
    aes256_encrypt(&schedule.context, out.size(), out.data(), out.data());
    return out;
}

std::optional<std::vector<std::uint8_t>> decryptAes256Ecb(std::span<const std::uint8_t> cipher, std::string_view key) {
    if (!isAes256Key(key) || cipher.empty() || cipher.size() % kBlockSize != 0) return std::nullopt;
    std::vector<std::uint8_t> out(cipher.size());
    Wiped<aes256_ctx> schedule;
    aes256_set_decrypt_key(&schedule.context, reinterpret_cast<const std::uint8_t*>(key.data()));
    aes256_decrypt(&schedule.context, cipher.size(), out.data(), cipher.data());
    const std::size_t padding = out.back();
    const bool padded = padding >= 1 && padding <= kBlockSize &&
                        std::all_of(out.end() - static_cast<std::ptrdiff_t>(padding), out.end(), [&](std::uint8_t b) { return b == padding; });
    if (!padded) {
        explicit_bzero(out.data(), out.size());
        return std::nullopt;
    }
    out.resize(out.size() - padding);
    return out;
}

}  // namespace eng
