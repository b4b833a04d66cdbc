#include "engine/platform/desktop_device_services.h"

namespace eng {

DesktopDeviceServices::DesktopDeviceServices(DesktopDeviceConfig config) : config_(std::move(config)) {
    // The probe starts at once so the answer is ready by the time a screen asks.
    if (!config_.offline) probe_ = std::make_unique<ReachabilityProbe>(config_.probeHost, config_.probePort);
}

std::string DesktopDeviceServices::languageTag() const {
    return config_.language.empty() ? systemLocaleTag() : config_.language;
}

std::filesystem::path DesktopDeviceServices::persistentDataFolder() const {
    return config_.dataFolder.empty() ? eng::persistentDataFolder(config_.productFolder) : config_.dataFolder;
}

bool DesktopDeviceServices::internetReachable() const { return probe_ && probe_->reachable(); }

bool DesktopDeviceServices::openLink(const std::string& url) { return openLinkInBrowser(url); }

}  // namespace eng
