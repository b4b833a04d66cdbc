#pragma once
// The first screens with the real cross-promotion panel, the store bridge's
// manager and web requests, pointed at a local test server. Network answers
// take real time while frames take fixed game time: Settle() runs frames
// (with a short real pause between them) until no request is in flight.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/app/shell/ui_manager.h"
#include "game/services/cross_promotion.h"
#include "game/services/http_client.h"
#include "game/services/service_settings.h"
#include "tests/game/screens_world.h"
#include "tests/services/test_server.h"

namespace rv::test {

inline constexpr const char* kListPath = "/api/v1/promotion/en/hicloud";
inline constexpr const char* kButtonPath = "/images/CrossPromotionButton_EN.png";

inline std::string Entry(const std::string& name, const std::string& url = "") {
    return R"({"icon": "icons/)" + name + R"(.png", "title": ")" + name + R"(", "subtitle": "About )" + name +
           R"(", "url": ")" + (url.empty() ? "https://store.example/" + name : url) + R"(", "button": "Get )" + name +
           R"("})";
}

class ServicesWorld {
public:
    // The server must be set up before the world: the start screen asks at once.
    explicit ServicesWorld(const TestServer& server, std::string language = "English", bool online = true)
        : screens({.language = std::move(language), .online = online, .promotionBase = server.Base(), .withServices = true}) {
        if (auto* settings = screens.world().system<ServiceSettings>()) {
            // Short enough for a test to wait out a slow answer.
            settings->listLimits.totalTimeoutMs = 1500;
            settings->pictureLimits.totalTimeoutMs = 1500;
        }
        if (screens.loaded()) screens.scenario().runFrames(1);  // the game starts; the start screen asks at once
    }

    bool loaded() const { return screens.loaded(); }
    CrossPromotion& Panel() { return *UIManager::Instance()->Controller<CrossPromotion>(CrossPromotion::SCREEN_NAME); }
    HttpClient& Http() { return *HttpClient::of(screens.world()); }

    // Runs frames until every request has answered; returns the frames run.
    int Settle(std::chrono::milliseconds limit = std::chrono::milliseconds(4000)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        int frames = 0;
        do {
            screens.scenario().runFrames(1);
            ++frames;
            if (Http().InFlight() == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (std::chrono::steady_clock::now() < until);
        return frames;
    }

    ScreensWorld screens;
};

}  // namespace rv::test
