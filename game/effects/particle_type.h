#pragma once
// Every particle effect of the game, addressed by member, never by file name.
#include <string_view>

namespace rv {

enum class EParticleType : int {
    FX_BlowAir = 0,
    FX_CleanBubble = 1,
    FX_Confetti = 2,
    FX_Digg = 3,
    FX_ShineFlash = 4,
    FX_WateDrop = 5,
    FX_DiggIce = 6,
    FX_ShineStar = 7,
    FX_Dizzy = 8,
    FX_Smok = 9,
    FX_DiggClean = 10,
    FX_IceDrop = 11,
    FX_StoneDrop = 12,
    FX_BlowWater = 13,
    FX_TapWater = 14,
    FX_LoadingCar_Smoke = 15,
    Unknown = 268435455,
};

inline constexpr int kParticleTypeCount = 16;

// The member's name as content writes it ("FX_Digg"); "Unknown" for anything else.
std::string_view ParticleTypeName(EParticleType type);
// The member named so; Unknown for a name that is none of them.
EParticleType ParticleTypeFromName(std::string_view name);

}  // namespace rv
