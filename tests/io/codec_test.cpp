/*
 * Checks the Base64 and AES-256-ECB helpers with fixed vectors, round trips and malformed input. A
 * refusal shows as a result that tests false, not as an empty value, so an empty plaintext stays
 * distinct from a failed decrypt. The two helpers below convert between text and byte vectors, and
 * the AES cases share one key except where another key is the point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/aes.h"
#include "engine/io/base64.h"

namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }
std::string textOf(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(Base64, MatchesTheStandardAlphabetWithPadding) {
    EXPECT_EQ(eng::encodeBase64(bytesOf("")), "");
    EXPECT_EQ(eng::encodeBase64(bytesOf("f")), "Zg==");
    EXPECT_EQ(eng::encodeBase64(bytesOf("fo")), "Zm8=");
    EXPECT_EQ(eng::encodeBase64(bytesOf("foo")), "Zm9v");
    // These two bytes split into the six-bit groups 62, 63 and 60 (the last filled with two zero
    // bits), which reaches both '+' and '/', the symbols in which alphabets differ.
    EXPECT_EQ(eng::encodeBase64(std::vector<std::uint8_t>{0xfb, 0xff}), "+/8=");
    const std::string long_(200, 'x');
    // 200 bytes become 268 symbols, long enough for an encoder that wraps its lines to give itself
    // away.
    EXPECT_EQ(eng::encodeBase64(bytesOf(long_)).find('\n'), std::string::npos);
}

TEST(Base64, AcceptsLineBreaksSpacesAndOneByteOrderMark) {
    for (const char* text : {"Zm9vYmFy", "Zm9v\r\nYmFy", " Zm9v YmFy\n", "\xEF\xBB\xBFZm9vYmFy", "Zm9v\tYmFy\n\n"}) {
        const auto decoded = eng::decodeBase64(text);
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(textOf(*decoded), "foobar");
    }
    EXPECT_EQ(textOf(*eng::decodeBase64("Zm8=")), "fo");
    EXPECT_EQ(textOf(*eng::decodeBase64("Zg==")), "f");
}

TEST(Base64, RejectsForeignAlphabetMissingPaddingAndTruncation) {
    // '-' and '_' belong to the URL-safe alphabet, which is refused here; the last entry shows
    // that a second byte order mark is not skipped.
    for (const char* text : {"Zm8", "Zg", "Zm9vY", "Zm-v", "Zm_v", "Zm9v!mFy", "Z===", "Zg=a", "=Zm9", "\xEF\xBB\xBF\xEF\xBB\xBFZm9v"})
        EXPECT_FALSE(eng::decodeBase64(text)) << text;
}

// 32 characters, one key byte each, make the 256 bits that the cipher needs.
constexpr std::string_view kKey = "0123456789abcdef0123456789ABCDEF";

TEST(Aes, RoundTripsAndPadsToWholeBlocks) {
    for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 1000u}) {
        const std::vector<std::uint8_t> plain(size, 0x5a);
        const auto cipher = eng::encryptAes256Ecb(plain, kKey);
        ASSERT_TRUE(cipher);
        // Sizes 0 and 15 both give 16 bytes, while 16 gives 32, since a full block gains a whole
        // block of padding.
        EXPECT_EQ(cipher->size(), (size / 16 + 1) * 16);  // PKCS#7 always adds padding
        const auto back = eng::decryptAes256Ecb(*cipher, kKey);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, plain);
    }
}

TEST(Aes, KnownAnswerForTheZeroKey) {
    // FIPS-197 style check: AES-256 of one zero block under the zero key.
    const std::string zeroKey(32, '\0');
    const std::vector<std::uint8_t> block(16, 0);
    const auto cipher = eng::encryptAes256Ecb(block, zeroKey);
    ASSERT_TRUE(cipher);
    const std::vector<std::uint8_t> expected = {0xdc, 0x95, 0xc0, 0x78, 0xa2, 0x40, 0x89, 0x89,
                                                0xad, 0x48, 0xa2, 0x14, 0x92, 0x84, 0x20, 0x87};
    // The padding adds a second block, so just the first 16 bytes are compared.
    EXPECT_EQ(std::vector<std::uint8_t>(cipher->begin(), cipher->begin() + 16), expected);
}

TEST(Aes, RefusesBadKeysTruncationAndWrongKey) {
    const auto cipher = *eng::encryptAes256Ecb(bytesOf("some progress worth keeping"), kKey);
    EXPECT_FALSE(eng::encryptAes256Ecb(bytesOf("x"), "short"));
    EXPECT_FALSE(eng::decryptAes256Ecb(cipher, std::string(33, 'k')));
    // The 27 characters are padded to 32 bytes; dropping one leaves 31, which is no whole number
    // of blocks.
    EXPECT_FALSE(eng::decryptAes256Ecb(std::vector<std::uint8_t>(cipher.begin(), cipher.end() - 1), kKey));
    EXPECT_FALSE(eng::decryptAes256Ecb({}, kKey));
    // A wrong key almost always breaks the padding; if it ever does not, the
    // text is garbage and the XML reader refuses it.
    const auto wrong = eng::decryptAes256Ecb(cipher, "ffffffffffffffffffffffffffffffff");
    if (wrong) {
        EXPECT_NE(textOf(*wrong), "some progress worth keeping");
    }
}

// The last block's padding is checked whole: each case is one decrypted
// block, ending as given.
TEST(Aes, AcceptsOnlyWholePkcs7Padding) {
    struct Case {
        std::vector<std::uint8_t> tail;
        std::optional<std::size_t> kept;  // bytes left after the padding; none: refused
    };
    const Case cases[] = {
        {{0x00}, std::nullopt},
        {{0x11}, std::nullopt},
        {{0x03, 0x02}, std::nullopt},
        {{0x05, 0x01}, 15},
        {{0x02, 0x02}, 14},
        {std::vector<std::uint8_t>(16, 0x10), 0},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> block(16, 'a');
        std::copy(c.tail.begin(), c.tail.end(), block.end() - static_cast<std::ptrdiff_t>(c.tail.size()));
        const auto cipher = *eng::encryptAes256Ecb(block, kKey);
        // Encrypting a full block appends a padding block. Cutting that off makes the crafted
        // block the last one, so its own tail is read as padding: {0x05, 0x01} ends in 1 and keeps
        // 15 bytes, while {0x03, 0x02} claims two bytes that do not match and is refused.
        const auto plain = eng::decryptAes256Ecb(std::vector<std::uint8_t>(cipher.begin(), cipher.begin() + 16), kKey);
        ASSERT_EQ(plain.has_value(), c.kept.has_value()) << int(c.tail.front());
        if (plain) {
            EXPECT_EQ(*plain, std::vector<std::uint8_t>(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(*c.kept)));
        }
    }
}

}  // namespace
