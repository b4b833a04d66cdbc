#pragma once
// Bronze and ceramic: the brush, the awl and the air gun, one dirt layer
// each, stepped by a stage value once per frame.
#include <memory>
#include <string_view>

#include "engine/io/scene_types.h"
#include "game/restoration/clean_game_play_scene.h"

namespace rv {

class BCCleanGamePlayScene : public CleanGamePlayScene {
public:
    static constexpr std::string_view typeName = "BCCleanGamePlayScene";
    static void describe(eng::FieldList& f);
    static void describeScene(eng::SceneFieldHints& h);

    void Init(CulturalRelic& relic) override;
    void OnUpdate() override;

    ECleanStage State() const { return _state; }

    // Authored: brush, awl, air gun.
    std::shared_ptr<eng::Sprite> _imageLV1;
    std::shared_ptr<eng::Sprite> _imageLV2;
    std::shared_ptr<eng::Sprite> _imageLV3;

private:
    void Step();
    bool HandAndToolOut() const { return HandOnPosition() && ToolOutOfScreen(); }
    void BringTool(const std::shared_ptr<eng::Sprite>& sprite, ECleanStage next);

    ECleanStage _state = ECleanStage::Unknown;
};

}  // namespace rv
