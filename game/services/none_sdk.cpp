/*
 * Answers an exit question during the call itself, through SendBridgeMessage.
 */
#include "game/services/none_sdk.h"

#include "game/services/java_bridge.h"

namespace rv {

void NoneSDK::CheckExit() { SendBridgeMessage(object(), "ExitState", ""); }

}  // namespace rv
