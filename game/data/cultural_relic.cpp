/*
 * Resolves a stage path from a relic's data to a template object and puts a fresh copy of it into
 * the world, logging a warning when there is none.
 */
#include "game/data/cultural_relic.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/data/stage_templates.h"

namespace rv {

void CulturalRelic::describe(eng::FieldList& fields) { fields.add("_data", &CulturalRelic::_data); }

eng::SceneObject* CulturalRelic::FindTemplate(const std::string& scenePath, std::string* error) {
    if (scenePath.empty()) {
        if (error) *error = "no template is named";
        return nullptr;
    }
    // A scene-file path reaches the ordinary world search below only when the world has no
    // StageTemplates system; a failed Find is returned as it is.
    if (StageTemplates::IsSceneFile(scenePath))
        if (auto* templates = world().system<StageTemplates>()) return templates->Find(scenePath, error);
    eng::SceneObject* found = world().find(scenePath);
    if (found == nullptr && error) *error = "no template at \"" + scenePath + "\"";
    return found;
}

eng::Ref<eng::SceneObject> CulturalRelic::CopyTemplate(const std::string& scenePath) {
    eng::SceneObject* original = FindTemplate(scenePath);
    if (!original) {
        eng::log::warning("relics", "relic " + std::to_string(_id) + " (" + _data._name + ") has no stage template at \"" + scenePath + "\"");
        return nullptr;
    }
    return world().instantiate(*original);
}

}  // namespace rv
