#include "game/data/cultural_relic.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace rv {

void CulturalRelic::describe(eng::FieldList& fields) { fields.add("_data", &CulturalRelic::_data); }

eng::Ref<eng::SceneObject> CulturalRelic::CopyTemplate(const std::string& scenePath) {
    eng::SceneObject* original = scenePath.empty() ? nullptr : world().find(scenePath);
    if (!original) {
        eng::log::warning("relics", "relic " + std::to_string(_id) + " (" + _data._name + ") has no stage template at \"" + scenePath + "\"");
        return nullptr;
    }
    return world().instantiate(*original);
}

}  // namespace rv
