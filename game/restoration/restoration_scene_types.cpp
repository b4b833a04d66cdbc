/*
 * One chained call registers the classes listed here with the engine's type registry, and one more
 * call attaches display hints to the car transition. The hints are a list of names for its
 * particle field, built fresh by a local helper and keyed by the class's typeName.
 */
#include "game/restoration/restoration_scene_types.h"

#include "engine/io/scene_types.h"
#include "game/effects/particle_type.h"
#include "game/restoration/bc_repair_game_play_scene.h"
#include "game/restoration/bexo_scene.h"
#include "game/restoration/cp_repair_game_play_scene.h"
#include "game/restoration/click_animation.h"
#include "game/restoration/destroyable_barrier.h"
#include "game/restoration/dig_game_play_scene.h"
#include "game/restoration/discovery_game_play_scene.h"
#include "game/restoration/fly.h"
#include "game/restoration/game_scene.h"
#include "game/restoration/hint_animation.h"
#include "game/restoration/introduce_board.h"
#include "game/restoration/stand_in_game_play_scene.h"
#include "game/restoration/transition_scene.h"
#include "game/restoration/wl_repair_game_play_scene.h"

namespace rv {

namespace {

// Names are gathered in value order, so entry i is the name of the particle type whose value is i.
// This relies on the enum's values running from 0 to kParticleTypeCount - 1 without gaps.
eng::SceneFieldHints CarHints() {
    eng::SceneFieldHints hints;
    std::vector<std::string> names;
    for (int i = 0; i < kParticleTypeCount; ++i) names.emplace_back(ParticleTypeName(static_cast<EParticleType>(i)));
    hints.enumNames("_particleType", std::move(names));
    return hints;
}

}  // namespace

void AddRestorationSceneTypes(eng::SceneTypes& types) {
    types.add<TransitionScene>()
        .add<TransitionSceneDiscovery>()
        .add<TransitionSceneDiscoveryDig>()
        .add<TransitionSceneDigClean>()
        .add<BexoScene>()
        .add<FlyTarget>()
        .add<Fly>()
        .add<Shake>()
        .add<ClickAnimation>()
        .add<HintAnimation>()
        .add<DiscoveryScene>()
        .add<DigScene>()
        .add<CleanScene>()
        .add<RepairScene>()
        .add<DestroyableBarrier>()
        .add<Entrance>()
        .add<BCDiscoveryGamePlayScene>()
        .add<CPDiscoveryGamePlayScene>()
        .add<WLDiscoveryGamePlayScene>()
        .add<BCDigGamePlayScene>()
        .add<CPDigGamePlayScene>()
        .add<WLDigGamePlayScene>()
        .add<DiggableItemPiece>()
        .add<StandInGamePlayScene>()
        .add<IntroduceBoard>()
        .add<BCRepairGamePlayScene>()
        .add<CPRepairGamePlayScene>()
        .add<WLRepairGamePlayScene>();
    // StandInGamePlayScene gives its enum names in its own describeScene; the car transition has
    // no such method, so its names are set from here.
    types.setHints(TransitionSceneDiscovery::typeName, CarHints());
}

}  // namespace rv
