#pragma once
// Scene-file names of the services' components, and the services a world
// needs for them: the Java bridge (none on the desktop), web requests and
// the service settings.
namespace eng {
class SceneTypes;
class World;
}  // namespace eng

namespace rv {

class ServiceSettings;

void AddServicesSceneTypes(eng::SceneTypes& types);
// Installs the desktop's bridge (no Java side), the web client and `settings`.
void InstallDesktopServices(eng::World& world, const ServiceSettings& settings);

}  // namespace rv
