#include "engine/app/desktop_device_services.h"

#include "engine/core/world.h"

namespace eng {

DesktopDeviceServices::DesktopDeviceServices(DesktopDeviceConfig config) : config_(std::move(config)) {
    // The probe starts at once so the answer is ready by the time a screen asks.
    if (!config_.offline) startCheck();
}

void DesktopDeviceServices::onAttached() {
    attached_ = true;
    checkStartedAt_ = now();  // the first check began with the world's clock
}

double DesktopDeviceServices::now() const { return attached_ ? world().time().unscaledTime() : 0.0; }

void DesktopDeviceServices::startCheck() const {
    probe_ = std::make_unique<ReachabilityProbe>(config_.probeHost, config_.probePort);
    checkStartedAt_ = now();
    ++checksStarted_;
}

std::string DesktopDeviceServices::languageTag() const {
    return config_.language.empty() ? systemLocaleTag() : config_.language;
}

std::filesystem::path DesktopDeviceServices::persistentDataFolder() const {
    return config_.dataFolder.empty() ? eng::persistentDataFolder(config_.productFolder) : config_.dataFolder;
}

bool DesktopDeviceServices::internetReachable() const {
    if (!probe_) return false;
    if (probe_->reachable()) return true;
    if (probe_->finished() && now() - checkStartedAt_ >= config_.retryAfterSeconds) startCheck();
    return false;
}

bool DesktopDeviceServices::openLink(const std::string& url) { return openLinkInBrowser(url); }

}  // namespace eng
