/*
 * Enters the component's authored array into its own world's tables on awake, with the object's
 * name as the source in log messages.
 */
#include "game/app/shell/localization_bundle.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "game/app/shell/localization.h"
#include "game/app/shell/translation_records.h"

namespace rv {

void LocalizationBundle::describe(eng::FieldList& f) {
    f.add("_translations", &LocalizationBundle::_translations);
}

void LocalizationBundle::awake() {
    LoadTranslations(_translations, object().name(), Localization::Of(world()));
}

}  // namespace rv
