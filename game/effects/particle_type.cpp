/*
 * Converts effect types to content names and back, using one table for both directions so that
 * they cannot disagree.
 */
#include "game/effects/particle_type.h"

#include <array>

#include "game/framework/enum_names.h"

namespace rv {

namespace {

// Indexed by enum value: entry 3 is "FX_Digg" because FX_Digg = 3. A new member needs its name at
// the matching index and a higher kParticleTypeCount.
constexpr std::array<std::string_view, kParticleTypeCount> kNames = {
    "FX_BlowAir",   "FX_CleanBubble", "FX_Confetti", "FX_Digg",     "FX_ShineFlash",
    "FX_WateDrop",  "FX_DiggIce",     "FX_ShineStar", "FX_Dizzy",   "FX_Smok",
    "FX_DiggClean", "FX_IceDrop",     "FX_StoneDrop", "FX_BlowWater", "FX_TapWater",
    "FX_LoadingCar_Smoke",
};

}  // namespace

std::string_view ParticleTypeName(EParticleType type) { return EnumMemberName(kNames, type); }

EParticleType ParticleTypeFromName(std::string_view name) { return EnumMemberFromName<EParticleType>(kNames, name); }

}  // namespace rv
