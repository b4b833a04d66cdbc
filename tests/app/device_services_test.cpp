/*
 * Exercises the device services in two forms: the fixed one, whose answers a test sets by hand,
 * and the desktop one, driven by its config. Game code reaches either through
 * DeviceServices::of(world), so a test can replace the device by adding a system. The last test
 * mixes game time and real time, because the retry delay and the host lookup run on different
 * clocks.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/app/device_services.h"
#include "engine/app/headless_app.h"
#include "engine/core/log.h"
#include "engine/app/desktop_device_services.h"

TEST(DeviceServices, GameCodeFindsWhatTheTestInstalled) {
    eng::HeadlessApp app;
    // With nothing installed the lookup gives null, so callers have to check for it.
    EXPECT_EQ(eng::DeviceServices::of(app.world()), nullptr);
    auto& fixed = app.world().addSystem<eng::FixedDeviceServices>();
    fixed.language = "ChineseTraditional";
    fixed.reachable = true;
    eng::DeviceServices* device = eng::DeviceServices::of(app.world());
    // Added under its concrete type, yet found through the base type.
    ASSERT_EQ(device, &fixed);
    EXPECT_EQ(device->languageTag(), "ChineseTraditional");
    EXPECT_TRUE(device->internetReachable());
    EXPECT_FALSE(device->quitRequested());
    // Here quitting only raises a flag, so the test carries on and can read it.
    device->quit();
    EXPECT_TRUE(device->quitRequested());
}

TEST(DeviceServices, FixedServicesRecordWebLinksAndRefuseOthers) {
    eng::LogCapture log;
    eng::FixedDeviceServices device;
    EXPECT_TRUE(device.openLink("https://example.org/support?lang=zh"));
    EXPECT_FALSE(device.openLink("file:///etc/passwd"));
    EXPECT_FALSE(device.openLink("https://example.org/a b"));
    // Refused links leave no trace in the list; only the accepted one is recorded.
    EXPECT_EQ(device.openedLinks, (std::vector<std::string>{"https://example.org/support?lang=zh"}));
    EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "refused"));
}

TEST(DeviceServices, DesktopHonoursTheCommandLineOverrides) {
    eng::DesktopDeviceConfig config;
    config.language = "French";
    config.dataFolder = "/tmp/relic-data";
    config.offline = true;
    eng::DesktopDeviceServices device(config);
    EXPECT_EQ(device.languageTag(), "French");
    EXPECT_EQ(device.persistentDataFolder(), std::filesystem::path("/tmp/relic-data"));
    EXPECT_FALSE(device.internetReachable());  // offline: no probe at all
    EXPECT_FALSE(device.openLink("javascript:alert(1)"));
}

TEST(DeviceServices, DesktopDefaultsComeFromTheMachine) {
    eng::DesktopDeviceConfig config;
    // Keeps the test off the network; the language and the folder are left unset so that the
    // machine's values show through.
    config.offline = true;
    eng::DesktopDeviceServices device(config);
    EXPECT_EQ(device.languageTag(), eng::systemLocaleTag());
    EXPECT_EQ(device.persistentDataFolder(), eng::persistentDataFolder("Relic Vale"));
}

TEST(DeviceServices, AFailedReachabilityCheckIsRetriedAfterAWhile) {
    eng::HeadlessApp app;
    eng::DesktopDeviceConfig config;
    config.probeHost = "host.invalid";
    config.retryAfterSeconds = 1;
    auto& device = app.world().addSystem<eng::DesktopDeviceServices>(config);
    // The first check starts when the system is added, before anyone asks.
    EXPECT_EQ(device.checksStarted(), 1);
    // Ends as soon as a second check starts. Otherwise it gives up after 70 frames and 1930 sleeps
    // of 5 ms, roughly ten seconds, and the expectation below fails.
    for (int i = 0; i < 2000 && device.checksStarted() == 1; ++i) {
        EXPECT_FALSE(device.internetReachable());
        if (i < 70) app.runFrame();  // over a second of game time, then wait for the lookup to fail
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(device.checksStarted(), 2);
    EXPECT_FALSE(device.internetReachable());
    EXPECT_EQ(device.checksStarted(), 2);  // the new check has had no time yet
}
