#pragma once
// Device services over the desktop machine: the locale from the environment,
// the XDG data folder, a background reachability probe and the system
// browser. Command-line overrides win over what the machine says.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/device_services.h"
#include "engine/platform/device.h"

namespace eng {

struct DesktopDeviceConfig {
    std::string productFolder = "Relic Vale";  // as the save manager names its folder
    std::string language;              // --language; empty: the system locale
    std::filesystem::path dataFolder;  // --data-dir; empty: the platform's folder
    bool offline = false;              // --offline: never reachable, no probe runs
    std::string probeHost = "example.org";
    std::string probePort = "443";
};

class DesktopDeviceServices final : public DeviceServices {
public:
    explicit DesktopDeviceServices(DesktopDeviceConfig config);

    std::string languageTag() const override;
    std::filesystem::path persistentDataFolder() const override;
    bool internetReachable() const override;
    bool openLink(const std::string& url) override;

private:
    DesktopDeviceConfig config_;
    std::unique_ptr<ReachabilityProbe> probe_;  // none while offline
};

}  // namespace eng
