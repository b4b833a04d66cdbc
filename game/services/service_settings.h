#pragma once
// Where the cross-promotion service lives and how much the game accepts from
// it. One site serves the list (under the base address) and the pictures
// (under the site root). An empty base address means there is no service:
// the start screen then offers no cross-promotion, as when offline.
//
// The desktop build takes the addresses from the command line; a world
// without settings uses the defaults below.
#include <cstddef>
#include <string>

#include "engine/core/world_system.h"

namespace eng {
class World;
}

namespace rv {

struct HttpLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    std::size_t maxBytes = 1 << 20;
};

class ServiceSettings : public eng::WorldSystem {
public:
    std::string promotionBaseAddress;  // e.g. "https://promotion.example/"
    std::string promotionSiteRoot;     // empty: the base address
    // A real list is a few kilobytes; reading the largest accepted one fits in a frame.
    HttpLimits listLimits{5000, 15000, std::size_t{256} << 10};
    HttpLimits pictureLimits{5000, 15000, std::size_t{2} << 20};
    int maxPictureSide = 1024;  // pixels, either side, checked before decoding
    int maxEntries = 60;        // entries shown from one list
    std::size_t maxFieldLength = 512;  // bytes of one text of an entry

    // The addresses with exactly one "/" at their end; empty when not set.
    std::string BaseAddress() const;
    std::string SiteRoot() const;
    // Whether a web address is set for the service.
    bool CrossPromotionConfigured() const;

    // Host and port of the base address ("443" / "80" by scheme when none is
    // given), for a reachability check; empty host when not a web address.
    struct Endpoint {
        std::string host, port;
    };
    Endpoint ServiceEndpoint() const;

    // The world's settings; the defaults when none are installed.
    static const ServiceSettings& Of(const eng::World& world);
};

}  // namespace rv
