/*
 * Fills the type table that scene loading works from, engine components first and then the game's.
 * MakeSceneTypes creates the table and passes it by reference through one function after another,
 * each adding its own group. AddGameSceneTypes does the same for the game, calling a helper for
 * some modules and naming the remaining classes directly. The table is the only state they share,
 * so a class that neither these lists nor a helper adds is absent from it.
 */
#include "game/app/game_types.h"

#include "engine/audio/audio_scene_types.h"
#include "engine/io/scene_types.h"
#include "engine/particles/particle_scene_types.h"
#include "engine/physics/physics_scene_types.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/tween/path_animation.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/ui_scene_types.h"
#include "game/app/color_game_play_scene.h"
#include "game/app/empty_room_screen.h"
#include "game/app/main_game_state_machine.h"
#include "game/app/parent_lock.h"
#include "game/app/parent_page_button.h"
#include "game/app/parent_page_screen.h"
#include "game/app/save_notice.h"
#include "game/app/setting_screen.h"
#include "game/app/shell/shell_scene_types.h"
#include "game/app/shell/ui_manager.h"
#include "game/app/start_screen.h"
#include "game/data/cultural_relic.h"
#include "game/data/cultural_relic_center.h"
#include "game/data/cultural_relic_description.h"
#include "game/data/game_data_manager.h"
#include "game/data/user_data.h"
#include "game/effects/particle_scene_types.h"
#include "game/effects/sound_scene_types.h"
#include "game/museum/bexo.h"
#include "game/museum/brush.h"
#include "game/museum/color_picture.h"
#include "game/museum/interactive_item.h"
#include "game/museum/museum_decoration.h"
#include "game/museum/museum_game_play_scene.h"
#include "game/museum/museum_item.h"
#include "game/museum/museum_show_detail_game_play_scene.h"
#include "game/restoration/complete_item.h"
#include "game/restoration/dragable.h"
#include "game/restoration/dragable_target.h"
#include "game/restoration/image_fragment.h"
#include "game/restoration/mask_picture.h"
#include "game/restoration/restoration_scene_types.h"
#include "game/services/services_scene_types.h"
#include "game/roadmap/roadmap_scene_types.h"
#include "game/restoration/bc_clean_game_play_scene.h"
#include "game/restoration/cp_clean_game_play_scene.h"
#include "game/restoration/dirty_item_piece.h"
#include "game/restoration/wl_clean_game_play_scene.h"

namespace rv {

// Adds to the caller's table and leaves what it already holds to the caller; MakeSceneTypes calls
// it last, on a table with the engine's types in it.
void AddGameSceneTypes(eng::SceneTypes& types) {
    AddScreenSceneTypes(types);
    AddShellSceneTypes(types);
    AddParticleSceneTypes(types);
    AddSoundSceneTypes(types);
    // MainGameStateMachine reaches the save manager and the relic catalogue through Instance() at
    // start and skips either one that is null.
    types.add<GameDataManager>().add<UserData>().add<CulturalRelicCenter>().add<CulturalRelic>();
    // MuseumGameMode fetches the room and the detail view from the UIManager by name; without the
    // room it logs an error.
    types.add<Bexo>().add<InteractiveItem>().add<MuseumItem>().add<MuseumGamePlayScene>().add<MuseumShowDetailGamePlayScene>();
    types.add<MuseumDecoration>();
    // Without a ColorGamePlayScene controller, MuseumGameMode leaves the room's drop-to-colour
    // callback unset.
    types.add<BrushData>().add<Brush>().add<ColorPicture>().add<ColorGamePlayScene>();
    AddServicesSceneTypes(types);
    types.add<MaskPicture>().add<CompleteItem>();
    types.add<Dragable>().add<ImageFragment>().add<DragableTarget>();
    types.add<CulturalRelicDescription>();
    AddRestorationSceneTypes(types);
    AddRoadmapSceneTypes(types);
    types.add<EmptyRoomScreen>();
    types.add<DirtyItemPiece>().add<BCCleanGamePlayScene>().add<CPCleanGamePlayScene>().add<WLCleanGamePlayScene>();
    types.add<MainGameStateMachine>()
        .add<StartScreen>()
        .add<SettingScreen>()
        .add<ParentLock>()
        .add<SaveNotice>()
        .add<ParentPageScreen>()
        .add<ParentPageButton>();
}

// Builds a new table on every call and returns it by value, so a type one caller adds later does
// not show up in another's table.
eng::SceneTypes MakeSceneTypes() {
    eng::SceneTypes types;
    eng::addCoreSceneTypes(types);
    eng::addUiSceneTypes(types);
    eng::addAudioSceneTypes(types);
    eng::addParticleSceneTypes(types);
    eng::addPhysicsSceneTypes(types);
    // The engine has no table of its own for the authored tween components
    // and the skeleton graphic.
    types.add<eng::TweenAnimation>().add<eng::PathAnimation>().add<eng::SkeletonComponent>();
    AddGameSceneTypes(types);
    return types;
}

}  // namespace rv
