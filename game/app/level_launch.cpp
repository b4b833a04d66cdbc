/*
 * Turns a stage name into its ELaunchStage by exact, case-sensitive comparison; other text, empty
 * included, gives nullopt.
 */
#include "game/app/level_launch.h"

namespace rv {

std::optional<ELaunchStage> ParseLaunchStage(std::string_view name) {
    if (name == "discovery") return ELaunchStage::Discovery;
    if (name == "dig") return ELaunchStage::Dig;
    if (name == "clean") return ELaunchStage::Clean;
    if (name == "repair") return ELaunchStage::Repair;
    return std::nullopt;
}

}  // namespace rv
