/*
 * Brings the configured addresses into one form and splits the base address into host and port.
 * Results are worked out from the stored strings on every call, so a changed setting counts at
 * once.
 */
#include "game/services/service_settings.h"

#include "engine/app/device_services.h"
#include "engine/core/world.h"

namespace rv {

namespace {

std::string WithTrailingSlash(std::string address) {
    // An unset address must stay empty; a lone "/" would look like a value.
    if (address.empty()) return address;
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address + "/";
}

}  // namespace

std::string ServiceSettings::BaseAddress() const { return WithTrailingSlash(promotionBaseAddress); }

std::string ServiceSettings::SiteRoot() const {
    return WithTrailingSlash(promotionSiteRoot.empty() ? promotionBaseAddress : promotionSiteRoot);
}

bool ServiceSettings::CrossPromotionConfigured() const { return eng::isWebLink(BaseAddress()); }

ServiceSettings::Endpoint ServiceSettings::ServiceEndpoint() const {
    const std::string base = BaseAddress();
    if (!eng::isWebLink(base)) return {};
    const bool secure = base.starts_with("https://");
    const std::string rest = base.substr(secure ? 8 : 7);
    std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    // User details end at the last "@": "user@host:81" leaves "host:81".
    if (const auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    Endpoint endpoint{authority, secure ? "443" : "80"};
    if (authority.starts_with('[')) {  // [v6 address]:port
        // For "[::1]:8080" the bracket closes at index 4, giving host "::1" and port "8080".
        const auto close = authority.find(']');
        if (close == std::string::npos) return {};
        endpoint.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size() && authority[close + 1] == ':') endpoint.port = authority.substr(close + 2);
    } else if (const auto colon = authority.rfind(':'); colon != std::string::npos) {
        endpoint.host = authority.substr(0, colon);
        endpoint.port = authority.substr(colon + 1);
    }
    if (endpoint.host.empty() || endpoint.port.empty()) return {};
    return endpoint;
}

const ServiceSettings& ServiceSettings::Of(const eng::World& world) {
    // Static, so the returned reference stays valid after the call.
    static const ServiceSettings defaults;
    const ServiceSettings* installed = world.system<ServiceSettings>();
    return installed ? *installed : defaults;
}

}  // namespace rv
