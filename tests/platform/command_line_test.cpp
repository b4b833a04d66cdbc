/*
 * Feeds argument lists to the launch option parser and checks the values it yields, what is left
 * when an option is not given, and the input it must refuse. Where a parse is expected to succeed,
 * ok() is asserted first and the error text is printed if it fails.
 */
#include <gtest/gtest.h>

#include "engine/platform/command_line.h"

using eng::parseLaunchOptions;

TEST(LaunchOptions, ReadsEveryOption) {
    auto r = parseLaunchOptions({"--language", "French", "--data-dir", "/tmp/x", "--offline", "--window", "800x600",
                                 "--frames", "30", "--screenshot", "a.png", "--script", "s.txt"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.language, "French");
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_TRUE(r.options.offline);
    EXPECT_EQ(r.options.windowWidth, 800);
    EXPECT_EQ(r.options.windowHeight, 600);
    EXPECT_EQ(r.options.frames, 30);
    EXPECT_EQ(r.options.screenshot, "a.png");
    EXPECT_EQ(r.options.script, "s.txt");
    EXPECT_FALSE(r.options.seed) << "without --seed the game seeds from the system";
    EXPECT_FALSE(r.options.verbose);

    // The largest unsigned 64-bit value, 2^64 - 1. Reading the seed through a signed type or a
    // double would not preserve it.
    r = parseLaunchOptions({"--seed", "18446744073709551615", "--verbose"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.seed, 18446744073709551615ull);
    EXPECT_TRUE(r.options.verbose);

    r = parseLaunchOptions({"--level", "1", "--stage", "dig"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.level, 1);
    EXPECT_EQ(r.options.stage, "dig");
    EXPECT_EQ(parseLaunchOptions({}).options.level, -1) << "no level: the start screen";
}

TEST(LaunchOptions, RejectsWhatItCannotUse) {
    // Covers missing and empty values, a zero width, wrong signs, words or trailing letters where
    // a number belongs, and an unknown option. -1 is refused for --level even though the options
    // use it to mean no level.
    const std::vector<std::vector<std::string>> bad = {
        {"--window", "800"}, {"--window", "0x600"}, {"--frames", "-3"}, {"--frames", "ten"}, {"--level", "-1"}, {"--level", "two"}, {"--level"}, {"--language"}, {"--bogus"},
        {"--seed", "-1"}, {"--seed", "4x"}, {"--language", ""}, {"--data-dir", ""}, {"--script", ""}};
    for (const auto& args : bad) EXPECT_FALSE(parseLaunchOptions(args).ok()) << args[0];
}
