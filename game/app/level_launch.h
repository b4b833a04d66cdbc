#pragma once
// A request, made on the command line, to open one level directly instead of
// the start screen (until the road map exists, and for tests after that).
// The entry point adds it to the world before the main scene loads; the game
// flow reads it once when it is entered.
#include <optional>
#include <string_view>

#include "engine/core/world_system.h"

namespace rv {

// The stage a level opens at; the stages before it count as done.
enum class ELaunchStage : int { Discovery = 0, Dig = 1, Clean = 2, Repair = 3 };

std::optional<ELaunchStage> ParseLaunchStage(std::string_view name);

class LevelLaunch : public eng::WorldSystem {
public:
    LevelLaunch(int relicId, ELaunchStage stage) : relicId(relicId), stage(stage) {}

    int relicId;
    ELaunchStage stage;
};

}  // namespace rv
