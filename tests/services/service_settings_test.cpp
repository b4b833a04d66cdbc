/*
 * Runs a table of base and site addresses through ServiceSettings and checks that each non-empty
 * result ends in exactly one slash and that host and port are read from the base address.
 */
#include <gtest/gtest.h>

#include "game/services/service_settings.h"

namespace rv {
namespace {

TEST(ServiceSettings, AddressesEndInOneSlashAndNameTheirHostAndPort) {
    struct Case {
        const char* base;
        const char* site;
        const char* expectedBase;
        const char* expectedSite;
        const char* host;
        const char* port;
    };
    const Case cases[] = {
        {"", "", "", "", "", ""},
        {"https://promo.example", "", "https://promo.example/", "https://promo.example/", "promo.example", "443"},
        {"http://127.0.0.1:8080//", "https://cdn.example/site", "http://127.0.0.1:8080/", "https://cdn.example/site/",
         "127.0.0.1", "8080"},
        {"http://user@promo.example/api", "", "http://user@promo.example/api/", "http://user@promo.example/api/",
         "promo.example", "80"},
        {"http://[::1]:9000/", "", "http://[::1]:9000/", "http://[::1]:9000/", "::1", "9000"},
        {"file:///etc/", "", "file:///etc/", "file:///etc/", "", ""},
    };
    for (const Case& c : cases) {
        ServiceSettings settings;
        settings.promotionBaseAddress = c.base;
        settings.promotionSiteRoot = c.site;
        EXPECT_EQ(settings.BaseAddress(), c.expectedBase) << c.base;
        EXPECT_EQ(settings.SiteRoot(), c.expectedSite) << c.base;
        // A row counts as configured exactly when it names a host, so the file address keeps its
        // text but is not configured.
        EXPECT_EQ(settings.CrossPromotionConfigured(), std::string(c.host) != "") << c.base;
        EXPECT_EQ(settings.ServiceEndpoint().host, c.host) << c.base;
        EXPECT_EQ(settings.ServiceEndpoint().port, c.port) << c.base;
    }
}

}  // namespace
}  // namespace rv
