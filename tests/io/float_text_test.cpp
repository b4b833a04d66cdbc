/*
 * Pins down how floats and integers are turned into text and read back. Fixed tables cover the
 * exact spellings written and the wider set accepted, then a sweep over bit patterns checks that
 * writing and reading lose nothing. Results of float parsing are compared as bits, because
 * ordinary comparison treats 0 and -0 as equal and NaN as unequal to itself.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "engine/io/float_text.h"

namespace {

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }
float fromBits(std::uint32_t pattern) { return std::bit_cast<float>(pattern); }

struct Spelling {
    float value;
    const char* text;
};

TEST(FloatText, WritesTheSerializerSpellings) {
    // The digits are the fewest that still identify the float, and an exponent has a sign and at
    // least two digits. Note the change of form: 0.0001 is written plainly, 0.00001 as 1E-05.
    const Spelling cases[] = {
        {-1.0f, "-1"},
        {12.5f, "12.5"},
        {1.0f / 3.0f, "0.33333334"},
        {100.0f, "100"},
        {1e7f, "1E+07"},
        {12345678.0f, "12345678"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.5e-7f, "1.5E-07"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::infinity(), "INF"},
        {-std::numeric_limits<float>::infinity(), "-INF"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {1234567.0f, "1234567"},
        {-20.0f, "-20"},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::formatFloat(c.value), c.text) << "bits " << eng::floatBitsHex(c.value);
}

TEST(FloatText, ReadsEveryWritersFormToTheSameBits) {
    const Spelling cases[] = {
        {1.0f / 3.0f, "0.33333334"},
        {1.0f / 3.0f, "0.333333343"},  // the 9-digit form other writers use
        {1234.5678f, "1234.56775"},
        {1e7f, "1E+07"},
        {1e7f, "1e7"},
        {0.00001f, "1E-05"},
        {std::numeric_limits<float>::max(), "3.40282347E+38"},
        {std::numeric_limits<float>::denorm_min(), "1.40129846E-45"},
        {-0.0f, "-0"},
        {12.5f, " +12.5\r\n"},
        {0.5f, ".5"},
        {std::numeric_limits<float>::infinity(), "INF"},
        {-std::numeric_limits<float>::infinity(), "-INF"},
    };
    for (const auto& c : cases) {
        const auto parsed = eng::parseFloat(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(bits(*parsed), bits(c.value)) << c.text;
    }
    const auto nan = eng::parseFloat("NaN");
    ASSERT_TRUE(nan);
    // EXPECT_EQ on the floats themselves would fail even for a correct result.
    EXPECT_EQ(bits(*nan), bits(std::numeric_limits<float>::quiet_NaN()));
}

TEST(FloatText, RejectsWhatNoWriterProduces) {
    // Special values are case-sensitive, so "inf" and "nan" fail although "INF" and "NaN" are
    // read. 1e39 exceeds the largest float and 1e-50 lies below the smallest; both are refused
    // instead of becoming infinity or zero.
    for (const char* text : {"", " ", "inf", "nan", "Infinity", "1,5", "1.5f", "0x1p3", "--1", "+-1", "1e", "e5", ".", "1e39", "1e-50", "12 5"})
        EXPECT_FALSE(eng::parseFloat(text)) << '"' << text << '"';
}

TEST(FloatText, EveryFloatPatternSurvivesAWriteAndRead) {
    std::vector<std::uint32_t> patterns = {0x00000000, 0x80000000, 0x00000001, 0x80000001, 0x007fffff, 0x00800000,
                                           0x7f7fffff, 0xff7fffff, 0x7f800000, 0xff800000, 0x3f800001, 0x4b7fffff};
    // A fixed seed repeats the same patterns on every run, so a failure can be reproduced.
    std::mt19937 random(1234);
    for (int i = 0; i < 200000; ++i) patterns.push_back(random());
    for (std::uint32_t pattern : patterns) {
        const float value = fromBits(pattern);
        // Their differing payload bits cannot survive that one spelling, so a bit comparison would
        // fail.
        if (std::isnan(value)) continue;  // every NaN is written as "NaN"
        const auto text = eng::formatFloat(value);
        const auto parsed = eng::parseFloat(text);
        ASSERT_TRUE(parsed) << text;
        ASSERT_EQ(bits(*parsed), pattern) << text;
    }
}

TEST(FloatText, IntegersAcceptSignAndSpaceButNotJunk) {
    EXPECT_EQ(eng::parseInt("3"), 3);
    EXPECT_EQ(eng::parseInt(" -17\n"), -17);
    EXPECT_EQ(eng::parseInt("+2147483647"), 2147483647);
    // 2147483648 is one past the largest int and must be refused, not wrapped.
    for (const char* text : {"", "-", "+", "2147483648", "1.0", "3a", "0x10", "1 2"}) EXPECT_FALSE(eng::parseInt(text)) << text;
}

TEST(FloatText, BitPatternIsEightHexDigits) {
    // 12.5 is 1.5625 × 2^3: the exponent field is 127 + 3 = 130 and the fraction .5625 starts with
    // the bits 1001, which gives 0x4148 followed by zeros.
    EXPECT_EQ(eng::floatBitsHex(12.5f), "0x41480000");
    EXPECT_EQ(eng::floatBitsHex(-0.0f), "0x80000000");
}

}  // namespace
