#pragma once

namespace rv {

// The themed animation a transition plays while it covers the screen.
enum class ETransitionSceneMethod : int {
    Discovery = 0,     // from the road map into a level: the car
    DiscoveryDig = 1,  // shovel, soil and ground
    DigClean = 2,      // the cleaning tools
    CleanRepair = 3,   // the same tools
    Unknown = 268435455,  // a plain fade
};

}  // namespace rv
