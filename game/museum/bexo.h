#pragma once
// The guide character: a skeleton-animated figure with a cart. It plays its
// named animations on track 0, swaps the tool in its hand through skins,
// loops the middle of its sleeping animation and reports when the animation
// it was asked for last completes.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/image.h"
#include "game/framework/event.h"
#include "game/framework/function.h"
#include "game/museum/e_bexo_animation.h"

namespace rv {

class CulturalRelic;
class MuseumItem;

// Raised once, when the requested animation first completes.
using BexoFinishedEvent = std::shared_ptr<Event<>>;

class Bexo : public eng::Component {
public:
    static constexpr std::string_view typeName = "Bexo";
    static void describe(eng::FieldList& fields);

    // Where the hold-tool animation's repeating part starts and ends, and
    // where a second request in a row resumes.
    static constexpr float kHoldToolLoopStart = 0.55f;
    static constexpr float kHoldToolLoopEnd = 1.65f;
    // The sleeping animation repeats this part after its first second.
    static constexpr float kSleepLoopStart = 0.6f;
    static constexpr float kSleepLoopEnd = 1.0f;

    void Init();
    BexoFinishedEvent PlayBexoAnimation(EBexoAnimation animation, bool loop, EBexoTool tool);
    void HoldDray();
    void ReleaseDray();
    void SetCulturalRelic(const CulturalRelic* relic);
    void TurnBack();
    void ResetPosition();

    EBexoAnimation CurrentAnimation() const { return _bexoAnimation; }

    // The delivery of a newly repaired relic into the museum room: the
    // relic's picture glides from the cart to its exhibit.
    enum class EStage { BeforeUpdateItem = 0, UpdateItem = 1, Unknown = 268435455 };
    static constexpr float kDeliverySmoothTime = 1;
    static constexpr float kDeliveryMaxSpeed = 5000;

    // Keeps the first exhibit given until the delivery ends.
    void SetMuseumItem(MuseumItem* item);
    void NeedUpdateItem();
    void SetCulturalRelicOnPositionCallback(Function<> callback);
    // One room frame of the delivery.
    void OnUpdate(float dt);
    // The room is hidden: a delivery under way ends at once.
    void OnDeactive();
    EStage Stage() const { return _stage; }
    eng::Vec2 CurrentSpeed() const { return _currentSpeed; }

    // Authored.
    eng::Ref<eng::SceneObject> _dray;
    eng::Ref<eng::Image> _culturalRelicImage;
    std::string _bexoCheers = "Bexo_Cheers";
    std::string _bexoIdleStand = "Bexo_Idle_Stand";
    std::string _bexoIdleBoring = "Bexo_Idle_Boring";
    std::string _bexoCompliment = "Bexo_Compliment";
    std::string _bexoDrilling = "Bexo_Drilling";
    std::string _bexoSleeping = "Bexo_Sleeping";
    std::string _bexoLaughing = "Bexo_Laughing";
    std::string _bexoHoldTool = "Bexo_HoldTool";
    std::string _bexoSpeak = "Bexo_Speak";

protected:
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    eng::AnimationState* AnimationState() const;
    eng::Skeleton* Skeleton() const;
    const std::string* AnimationName(EBexoAnimation animation) const;
    void TakeToolSkin(EBexoTool tool);
    void OnAnimationComplete();
    void StepSleepRoutine(bool firstFrame);
    void FinishDelivery();

    eng::Ref<MuseumItem> _museumItem;
    EStage _stage = EStage::Unknown;
    Function<> _onCulturalRelicOnPositionCallback;
    // Carried from frame to frame and from one delivery to the next.
    eng::Vec2 _currentSpeed;
    eng::Vec3 _relicImageHome;

    eng::Vec3 _position;
    eng::Quat _rotation;
    // The skeleton graphic; its state and skeleton are looked up through it on
    // every use, so nothing dangles when it goes away first.
    eng::Ref<eng::SkeletonComponent> _skeletonAnimation;
    eng::AnimationState::ListenerId _completeListener = 0;
    BexoFinishedEvent _onSkeletonAnimationFinished;
    EBexoAnimation _bexoAnimation = EBexoAnimation::Unknown;

    // The sleep routine: runs once per frame while the character sleeps.
    bool _sleepRoutineRunning = false;
    eng::TrackEntryHandle _sleepEntry;
};

}  // namespace rv
