#pragma once
// Values the whole game reads that start-up sets once.
#include "game/app/shell/language.h"

namespace rv {

struct GamePlayStatics {
    // The device language exactly as the device reports it.
    static inline ELanguage _language = ELanguage::Unknown;
};

}  // namespace rv
