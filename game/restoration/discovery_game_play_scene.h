#pragma once
// The first stage: a landscape covered with barriers hides one of several
// entrances, chosen at random. The child breaks barriers with the pickaxe;
// once nothing covers the entrance a sound says so, and a tap on it makes the
// guide cheer and ends the stage.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/io/scene_types.h"
#include "game/app/shell/touch_controller.h"
#include "game/restoration/destroyable_barrier.h"
#include "game/restoration/game_play_scene.h"

namespace eng {
class Sprite;
class Texture;
class Transform;
class World;
}  // namespace eng

namespace rv {

class ClickAnimation;
class DestroyableBarrier;
class Entrance;

class DiscoveryGamePlayScene : public GamePlayScene {
public:
    static constexpr std::string_view typeName = "DiscoveryGamePlayScene";
    static void describe(eng::FieldList& f);
    static void describeScene(eng::SceneFieldHints& h);

    void Init(CulturalRelic& relic) override;
    void OnUpdate() override;
    void SetCantPlay() override;

    Entrance* ChosenEntrance() const { return _entrance.get(); }
    bool IsEntranceFound() const { return _isEntranceFound; }
    std::size_t StandingBarrierCount() const { return _destroyableBarriers.size(); }

    std::shared_ptr<eng::Texture> _pickaxe;

protected:
    void SetCanPlay() override;
    void Finish(ETransitionSceneMethod method) override;

private:
    void OnDestroyableBarriersDestroyed(DestroyableBarrier* barrier);
    void OnEntranceSelected();
    bool OnCheered();
    bool EntranceCovered() const;
    void SetButtonsInteractable(bool interactable);
    eng::Transform* HintPosition();

    std::vector<eng::Ref<DestroyableBarrier>> _destroyableBarriers;
    eng::Ref<ClickAnimation> _clickAnimation;
    eng::Ref<CulturalRelic> _culturalRelic;
    eng::Ref<Entrance> _entrance;
    std::shared_ptr<eng::Sprite> _sprite;
    std::vector<TouchControlData> _touches;
    bool _isEntranceFound = false;
    bool _snowfield = false;
};

// The category variants differ only in their authored landscapes.
class BCDiscoveryGamePlayScene : public DiscoveryGamePlayScene {
public:
    static constexpr std::string_view typeName = "BCDiscoveryGamePlayScene";
};
class CPDiscoveryGamePlayScene : public DiscoveryGamePlayScene {
public:
    static constexpr std::string_view typeName = "CPDiscoveryGamePlayScene";
};
class WLDiscoveryGamePlayScene : public DiscoveryGamePlayScene {
public:
    static constexpr std::string_view typeName = "WLDiscoveryGamePlayScene";
};

// Shared by the Discovery and Dig stages.
void ReadTouches(std::vector<TouchControlData>& touches);
// A standing barrier drawn uniformly, or none.
eng::Transform* RandomBarrierTransform(eng::World& world, const std::vector<eng::Ref<DestroyableBarrier>>& barriers);

}  // namespace rv
