#pragma once

namespace rv {

// A relic's category; it also selects the game mode that restores it.
enum class EGameMode : int {
    BronzeAndCeramic = 0,
    WoodwareAndLacquerware = 1,
    CalligraphyAndPainting = 2,
    Mural = 3,
    Museum = 4,  // the museum mode; no relic has it
    Unknown = 268435455,
};

}  // namespace rv
