/*
 * Checks the desktop's helper functions for locale, data folder, links and reachability. The first
 * two take the environment as a map, so the cases do not depend on the machine running them.
 */
#include <gtest/gtest.h>

#include "engine/app/desktop_device.h"

TEST(Device, LocaleTagComesFromTheFirstSetVariable) {
    struct Case { std::map<std::string, std::string> env; std::string tag; };
    // The encoding after "." and the modifier after "@" are cut off. LC_ALL and LC_MESSAGES each
    // win over LANG, and "C" names no language, so it gives an empty tag.
    const Case cases[] = {
        {{{"LANG", "zh_CN.UTF-8"}}, "zh_CN"},
        {{{"LC_ALL", "fr_FR@euro"}, {"LANG", "en_US.UTF-8"}}, "fr_FR"},
        {{{"LC_MESSAGES", "zh_TW.UTF-8"}, {"LANG", "en_US"}}, "zh_TW"},
        {{{"LANG", "C.UTF-8"}}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::systemLocaleTag(c.env), c.tag);
}

TEST(Device, DataFolderFollowsXdgWithAHomeFallback) {
    EXPECT_EQ(eng::persistentDataFolder("relic_vale", {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/a"}}),
              std::filesystem::path("/data/relic_vale"));
    // A relative XDG_DATA_HOME is ignored and the folder under HOME is used.
    EXPECT_EQ(eng::persistentDataFolder("relic_vale", {{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/a"}}),
              std::filesystem::path("/home/a/.local/share/relic_vale"));
}

TEST(Device, OnlyWebLinksMayBeOpened) {
    EXPECT_TRUE(eng::isOpenableLink("https://example.org/privacy?lang=en"));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "https://a\nb", "-https://x", ""})
        EXPECT_FALSE(eng::isOpenableLink(bad)) << bad;
}

TEST(Device, UnresolvableHostIsNotReachable) {
    // The ".invalid" domain is reserved and never resolves.
    eng::ReachabilityProbe probe("host.invalid", "443");
    while (!probe.finished()) std::this_thread::yield();
    EXPECT_FALSE(probe.reachable());
}
