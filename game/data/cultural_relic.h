#pragma once
// One level of the game: a relic with its authored data. The catalogue gives
// it its id, the key of the player's progress.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/data/cultural_relic_data.h"

namespace rv {

class CulturalRelic : public eng::Component {
public:
    static constexpr std::string_view typeName = "CulturalRelic";
    static void describe(eng::FieldList& fields);

    void Init(int id) { _id = id; }
    int GetID() const { return _id; }
    const CulturalRelicData& GetData() const { return _data; }
    // For authoring and tests; the content loader sets the field by name.
    void SetData(CulturalRelicData data) { _data = std::move(data); }

    // Each call makes a new copy of the stage's template (a root object that
    // the caller owns and destroys); none, logged, when the template is missing.
    eng::Ref<eng::SceneObject> GetDiscoveryScene() { return CopyTemplate(_data._discoveryScene); }
    eng::Ref<eng::SceneObject> GetDigScene() { return CopyTemplate(_data._digScene); }
    eng::Ref<eng::SceneObject> GetCleanScene() { return CopyTemplate(_data._cleanScene); }
    eng::Ref<eng::SceneObject> GetRepairScene() { return CopyTemplate(_data._repairScene); }

    // The template a stage is copied from: a scene file loaded through the
    // world's StageTemplates, or an object of the scene at that path. None
    // when missing, with the reason in `error`.
    eng::SceneObject* FindTemplate(const std::string& scenePath, std::string* error = nullptr);

private:
    eng::Ref<eng::SceneObject> CopyTemplate(const std::string& scenePath);

    CulturalRelicData _data;
    int _id = -1;  // set by the catalogue at start-up
};

}  // namespace rv
