#pragma once
// Values the whole game reads that start-up sets once.
#include "game/app/shell/language.h"

namespace rv {

// The game language, kept per world: reading or assigning it reaches the
// loaded world's value (a world service), so two worlds never share one.
class LoadedLanguage {
public:
    operator ELanguage() const;
    LoadedLanguage& operator=(ELanguage language);
};

struct GamePlayStatics {
    // The device language exactly as the device reports it.
    static inline LoadedLanguage _language;
};

}  // namespace rv
