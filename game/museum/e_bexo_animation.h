#pragma once
// The guide character's animations and the tools it can hold.

namespace rv {

enum class EBexoAnimation {
    Bexo_Idle_Stand = 0,
    Bexo_Idle_Boring = 1,
    Bexo_Compliment = 2,
    Bexo_Cheers = 3,
    Bexo_Drilling = 4,
    Bexo_Sleeping = 5,
    Bexo_Laughing = 6,
    Bexo_HoldTool = 7,
    Bexo_Speak = 8,
    Unknown = 268435455,
};

enum class EBexoTool {
    Pickaxe = 0,
    Shovel = 1,
    Unknown = 268435455,
};

}  // namespace rv
