/*
 * Makes the service components known to scene files and gives a world the systems behind them.
 */
#include "game/services/services_scene_types.h"

#include "engine/core/world.h"
#include "engine/io/scene_types.h"
#include "game/services/cross_promotion.h"
#include "game/services/game_information.h"
#include "game/services/http_client.h"
#include "game/services/java_bridge.h"
#include "game/services/sdk_manager.h"
#include "game/services/service_settings.h"

namespace rv {

void AddServicesSceneTypes(eng::SceneTypes& types) {
    types.add<SDKManager>().add<CrossPromotion>().add<GameInformation>();
}

// Once this has run, ServiceSettings::Of(world) finds these settings; before that it returns the
// defaults.
void InstallDesktopServices(eng::World& world, const ServiceSettings& settings) {
    world.addSystem<PlatformBridge>();
    world.addSystem<HttpClient>();
    world.addSystem<ServiceSettings>(settings);
}

}  // namespace rv
