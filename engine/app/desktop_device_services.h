#pragma once
// Device services over the desktop machine: the locale from the environment,
// the XDG data folder, a background reachability probe and the system
// browser. Command-line overrides win over what the machine says.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/device_services.h"
#include "engine/app/desktop_device.h"

namespace eng {

struct DesktopDeviceConfig {
    std::string productFolder = "Relic Vale";  // as the save manager names its folder
    std::string language;              // --language; empty: the system locale
    std::filesystem::path dataFolder;  // --data-dir; empty: the platform's folder
    bool offline = false;              // --offline: never reachable, no probe runs
    std::string probeHost = "example.org";
    std::string probePort = "443";
    // A failed check is tried again when asked after this much game time.
    float retryAfterSeconds = 10;
};

class DesktopDeviceServices final : public DeviceServices {
public:
    explicit DesktopDeviceServices(DesktopDeviceConfig config);

    std::string languageTag() const override;
    std::filesystem::path persistentDataFolder() const override;
    // Never blocks: the answer of the latest check in the background. A
    // network that comes up later is noticed by a later check.
    bool internetReachable() const override;
    bool openLink(const std::string& url) override;

    int checksStarted() const { return checksStarted_; }

    void onAttached() override;

private:
    void startCheck() const;
    double now() const;

    DesktopDeviceConfig config_;
    // Checking is not a change of state the game can see, hence mutable.
    mutable std::unique_ptr<ReachabilityProbe> probe_;  // none while offline
    mutable double checkStartedAt_ = 0;
    mutable int checksStarted_ = 0;
    bool attached_ = false;
};

}  // namespace eng
