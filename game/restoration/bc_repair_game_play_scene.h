#pragma once
// Bronze and ceramic: the fragments are placed, the finished picture is
// wiped with the sponge, and a check button ends the level; stepped by a
// stage value once per frame.
#include <string_view>

#include "engine/core/ref.h"
#include "game/restoration/repair_game_play_scene.h"

namespace rv {

class BCRepairGamePlayScene : public RepairGamePlayScene {
public:
    static constexpr std::string_view typeName = "BCRepairGamePlayScene";
    static void describe(eng::FieldList& f);

    enum class RepairStage {
        ReadyToRepair = 0,
        Repair = 1,
        ReadyToClean = 2,
        BeforeClean = 3,
        Clean = 4,
        AfterRepair = 5,
        ReadyToCheck = 6,
        Check = 7,
        AfterCheck = 8,
        Unknown = 268435455,
    };

    void Init(CulturalRelic& relic) override;
    void OnUpdate() override;

    RepairStage Stage() const { return _stage; }

    // Authored: the sponge (its picture is the tool under the finger).
    eng::Ref<eng::SceneObject> _sponges;

protected:
    void OnCheckPressed() override;

private:
    void Step();

    RepairStage _stage = RepairStage::Unknown;
};

}  // namespace rv
