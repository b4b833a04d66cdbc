#include "game/effects/particle_type.h"

#include <array>

namespace rv {

namespace {

constexpr std::array<std::string_view, kParticleTypeCount> kNames = {
    "FX_BlowAir",   "FX_CleanBubble", "FX_Confetti", "FX_Digg",     "FX_ShineFlash",
    "FX_WateDrop",  "FX_DiggIce",     "FX_ShineStar", "FX_Dizzy",   "FX_Smok",
    "FX_DiggClean", "FX_IceDrop",     "FX_StoneDrop", "FX_BlowWater", "FX_TapWater",
    "FX_LoadingCar_Smoke",
};

}  // namespace

std::string_view ParticleTypeName(EParticleType type) {
    auto index = static_cast<int>(type);
    if (index < 0 || index >= kParticleTypeCount) return "Unknown";
    return kNames[static_cast<std::size_t>(index)];
}

EParticleType ParticleTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<EParticleType>(i);
    }
    return EParticleType::Unknown;
}

}  // namespace rv
