#pragma once
// The game's questions to the device, answered by the world's device
// services. A world without them (some tests) reads as an offline device
// that opens nothing; its language falls back to the system locale.
#include <string>

#include "game/app/shell/language.h"

namespace eng {
class World;
}

namespace rv {

ELanguage DeviceLanguageOf(const eng::World& world);
bool InternetReachable(const eng::World& world);
// False (with a log line) when the link was refused or nothing opened it.
bool OpenLink(eng::World& world, const std::string& url);
// Ends the run after the current frame.
void QuitApplication(eng::World& world);

}  // namespace rv
