/*
 * Answers the game's questions to the device by fetching the world's device services on each call,
 * and covers the case where there are none. Questions then get a fallback answer, while actions
 * log a warning and do nothing.
 */
#include "game/app/device_access.h"

#include "engine/app/device_services.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace rv {

ELanguage DeviceLanguageOf(const eng::World& world) {
    const eng::DeviceServices* device = eng::DeviceServices::of(world);
    if (device == nullptr) return DeviceLanguage();
    // The player's choice comes as a member name, the system's as a locale tag.
    const std::string tag = device->languageTag();
    // The order matters: only a text that is not one of the language member names is read as a
    // locale tag.
    if (auto named = ParseLanguage(tag)) return *named;
    return LanguageFromLocaleTag(tag);
}

bool InternetReachable(const eng::World& world) {
    const eng::DeviceServices* device = eng::DeviceServices::of(world);
    // Without services the null test ends the expression before the call.
    return device != nullptr && device->internetReachable();
}

bool OpenLink(eng::World& world, const std::string& url) {
    eng::DeviceServices* device = eng::DeviceServices::of(world);
    if (device == nullptr) {
        eng::log::warning("device", "no device services: the link " + url + " is not opened");
        return false;
    }
    // Missing services and a refused link both return false, but log different lines.
    if (device->openLink(url)) return true;
    eng::log::warning("device", "the link " + url + " could not be opened");
    return false;
}

void QuitApplication(eng::World& world) {
    if (eng::DeviceServices* device = eng::DeviceServices::of(world)) {
        device->quit();
        return;
    }
    eng::log::warning("device", "no device services: quitting is not possible here");
}

}  // namespace rv
