#pragma once
// What the SDK manager asks of a store bridge. Each bridge is a component on
// the manager's own object.
#include <string>

#include "game/services/e_sdk.h"

namespace rv {

class ISDKInterface {
public:
    virtual ~ISDKInterface() = default;
    virtual void Init() = 0;
    virtual void Uninit() = 0;
    // Asks whether the game may quit; the answer comes back as the message
    // "ExitState" to the manager's object, now or later.
    virtual void CheckExit() = 0;
    virtual ECheckExitResult GetECheckExitResult(const std::string& state) = 0;
};

}  // namespace rv
