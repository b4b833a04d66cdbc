/*
 * Holds the quit flag, which is set once and stays set, and the link check shared by the fixed and
 * desktop services.
 */
#include "engine/app/device_services.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

void DeviceServices::quit() {
    if (!quitRequested_) log::info("device", "quit requested");
    quitRequested_ = true;
}

DeviceServices* DeviceServices::of(const World& world) { return world.system<DeviceServices>(); }

bool FixedDeviceServices::openLink(const std::string& url) {
    if (!isWebLink(url)) {
        log::warning("device", "refused to open a link that is not a web address");
        return false;
    }
    openedLinks.push_back(url);
    return linksOpen;
}

bool isWebLink(const std::string& url) {
    const bool web = url.starts_with("https://") || url.starts_with("http://");
    if (!web || url.size() > 2048) return false;
    // Read as unsigned, bytes from 0x80 up pass; as negative signed chars they would fall below
    // 0x20 and be refused.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace eng
