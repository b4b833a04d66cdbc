/*
 * Registers the user-interface component types with the given SceneTypes in one chain of add
 * calls; a new component needs its own entry and include here.
 */
#include "engine/ui/ui_scene_types.h"

#include "engine/io/scene_types.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_raycaster.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace eng {

void addUiSceneTypes(SceneTypes& types) {
    types.add<Graphic>()
        .add<Image>()
        .add<Text>()
        .add<Button>()
        .add<Slider>()
        .add<ScrollView>()
        .add<GridLayout>()
        .add<PointerRaycaster>();
}

}  // namespace eng
