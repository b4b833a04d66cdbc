/*
 * Keeps no language in the LoadedLanguage object itself: reads and assignments go to a
 * WorldService value that starts as Unknown.
 */
#include "game/app/shell/game_play_statics.h"

#include "game/framework/world_service.h"

namespace rv {
namespace {

struct GameLanguage {
    ELanguage language = ELanguage::Unknown;
};

}  // namespace

LoadedLanguage::operator ELanguage() const { return WorldService<GameLanguage>::Loaded().language; }

LoadedLanguage& LoadedLanguage::operator=(ELanguage language) {
    WorldService<GameLanguage>::Loaded().language = language;
    return *this;
}

}  // namespace rv
