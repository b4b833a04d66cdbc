/*
 * Declares a diggable piece and the scene that runs a set of them. Each piece keeps its own
 * health, flight settings and state, and its callback carries a pointer to the piece, so one
 * handler can serve them all. The scene reaches its pieces, barriers and helpers through Ref
 * handles, and its private methods share the touch list, the timer and the stage value. The
 * classes at the end reuse the scene under other type names.
 */
#pragma once
// The second stage: the relic's pieces lie hidden among breakable barriers
// on authored slots. A piece that has taken six hits and that no barrier
// covers any more lifts out and flies onto the guide's cart; the slider shows
// the share collected, and when all have landed the stage ends.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/io/scene_types.h"
#include "engine/math/vec.h"
#include "game/app/shell/touch_controller.h"
#include "game/framework/function.h"
#include "game/framework/timer.h"
#include "game/restoration/fly.h"
#include "game/restoration/game_play_scene.h"

namespace eng {
class Slider;
class Sprite;
class Texture;
class Transform;
}  // namespace eng

namespace rv {

class ClickAnimation;
class DestroyableBarrier;
class FlyTarget;

class DiggableItemPiece : public eng::Component {
public:
    static constexpr std::string_view typeName = "DiggableItemPiece";
    static void describe(eng::FieldList& f);

    // Zero is a real state, ReadyToScale, so a zeroed value does not mean "not set"; Unknown has
    // to be written out for that.
    enum class LittleStateMachine { ReadyToScale = 0, Expand = 1, AfterScale = 2, ReadyToFly = 3, Fly = 4, Stop = 5, Unknown = 268435455 };

    void Init();
    void SetImage(std::shared_ptr<eng::Sprite> sprite);
    // An empty callback is ignored and the earlier one stays, so this setter cannot be used to
    // clear the callback.
    void SetOnSelectedCallback(Function<DiggableItemPiece*> callback) {
        if (callback) _onSelectedCallback = std::move(callback);
    }
    void SetInteractable(bool interactable);
    // Null until _target has been filled, so test the result before use.
    FlyTarget* GetFlyTarget() const { return _target.get(); }
    bool IsActive() const { return _isActive; }
    int Health() const { return _health; }
    LittleStateMachine State() const { return _state; }

    // The default matches the six hits named at the top of the file; change the two together.
    int _health = 6;
    float _flyDuration = 1;
    float _maxSpeed = 5000;
    eng::Ref<FlyTarget> _target;

protected:
    void fixedUpdate() override;

private:
    void OnDig();
    bool Covered() const;

    bool _isActive = false;
    Function<DiggableItemPiece*> _onSelectedCallback;
    eng::Vec2 _currentSpeed;
    bool _hooked = false;
    // Starts as Unknown, so a freshly built piece can be told apart from one waiting in
    // ReadyToScale.
    LittleStateMachine _state = LittleStateMachine::Unknown;
};

class DigGamePlayScene : public GamePlayScene {
public:
    static constexpr std::string_view typeName = "DigGamePlayScene";
    static void describe(eng::FieldList& f);
    static void describeScene(eng::SceneFieldHints& h);

    // As with the piece's states, zero is a working stage, Dig, and Unknown marks a scene whose
    // stage has not been set.
    enum class DigStage { Dig = 0, Wait = 1, Continue = 2, Unknown = 268435455 };

    // The pause between the last landing's cheer and the transition.
    static constexpr float kWaitBeforeFinish = 0.3f;

    void Init(CulturalRelic& relic) override;
    void OnUpdate() override;
    void SetCantPlay() override;

    // Reads -1 until _count is first set, so do not use it as a size without checking.
    int DealtCount() const { return _count; }
    // Counts list entries, not living pieces: a Ref that has gone null still counts until it is
    // taken out of the list.
    std::size_t RemainingPieces() const { return _diggableItemPieces.size(); }
    DigStage Stage() const { return _stage; }

    std::shared_ptr<eng::Texture> _pickaxe;
    eng::Ref<eng::Slider> _slider;

protected:
    void SetCanPlay() override;

private:
    void GenerateItemPiece(CulturalRelic& relic);
    void OnDiggableItemPieceSelected(DiggableItemPiece* item);
    void OnBarrierDestroyed(DestroyableBarrier* barrier);
    bool OnLastPieceCheered();
    void SetButtonsInteractable(bool interactable);
    eng::Transform* HintPosition();

    // Starts empty, unlike the reference that Init takes, so test it before use.
    eng::Ref<CulturalRelic> _culturalRelic;
    int _count = -1;
    std::vector<eng::Ref<DiggableItemPiece>> _diggableItemPieces;
    std::vector<eng::Ref<DestroyableBarrier>> _destroyableBarriers;
    Timer _timer;
    eng::Ref<ClickAnimation> _clickAnimation;
    eng::Ref<FlyTarget> _flyTarget;
    std::shared_ptr<eng::Sprite> _sprite;
    eng::Ref<DiggableItemPiece> _lastPiece;
    std::vector<TouchControlData> _touches;
    DigStage _stage = DigStage::Unknown;
    bool _snowfield = false;
};

// This class and the two after it add only a typeName. They inherit describe and describeScene, so
// a field added to the base's lists reaches them too.
class BCDigGamePlayScene : public DigGamePlayScene {
public:
    static constexpr std::string_view typeName = "BCDigGamePlayScene";
};
class CPDigGamePlayScene : public DigGamePlayScene {
public:
    static constexpr std::string_view typeName = "CPDigGamePlayScene";
};
class WLDigGamePlayScene : public DigGamePlayScene {
public:
    static constexpr std::string_view typeName = "WLDigGamePlayScene";
};

}  // namespace rv
