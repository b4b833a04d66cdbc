#include "engine/io/aes.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>
#include <mutex>

namespace eng {
namespace {

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

constexpr int kBlockSize = 16;

// The cipher needs nothing from the machine's OpenSSL configuration; not
// reading it (and the modules it may name) keeps about half a megabyte out of
// the process. (Should another use have initialised the library first, this
// changes nothing.)
void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr); });
}

std::optional<std::vector<std::uint8_t>> runCipher(std::span<const std::uint8_t> input, std::string_view key, bool encrypt) {
    if (!isAes256Key(key)) return std::nullopt;
    initialiseOnce();
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) return std::nullopt;
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_ecb(), nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1) return std::nullopt;
    std::vector<std::uint8_t> output(input.size() + kBlockSize);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1) return std::nullopt;
    int finalWritten = 0;
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1) return std::nullopt;
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encryptAes256Ecb(std::span<const std::uint8_t> plain, std::string_view key) {
    return runCipher(plain, key, true);
}

std::optional<std::vector<std::uint8_t>> decryptAes256Ecb(std::span<const std::uint8_t> cipher, std::string_view key) {
    if (cipher.empty() || cipher.size() % kBlockSize != 0) return std::nullopt;
    return runCipher(cipher, key, false);
}

}  // namespace eng
