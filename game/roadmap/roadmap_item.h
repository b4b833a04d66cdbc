#pragma once
// A tappable decoration of the road map: a tap plays its authored sound and
// its animation (a tween animation on the same object, or a skeleton
// animation), restarting the animation if it still runs.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/io/scene_types.h"
#include "game/effects/sound_type.h"

namespace eng {
class SkeletonComponent;
class TweenAnimation;
}  // namespace eng

namespace rv {

class RoadmapItem : public eng::Component {
public:
    static constexpr std::string_view typeName = "RoadmapItem";
    static void describe(eng::FieldList& f);
    static void describeScene(eng::SceneFieldHints& h);

    // Called by the road map when it is set up.
    void Init();
    void OnUpdate() {}
    // What a tap does (also reached through the object's button).
    void OnClick();

    bool _clickPlaySound = false;
    bool _clickPlayAnimation = false;
    ESoundType _soundType = ESoundType::Unknown;
    bool _useTweenAnimation = true;
    std::string _skeletonAnimationName;

protected:
    void onDisable() override { StopAll(); }
    void onDestroy() override { StopAll(); }

private:
    void InitAnimation();
    void StopAll();

    eng::Ref<eng::SkeletonComponent> _skeletonAnimation;
    eng::Ref<eng::TweenAnimation> _tweenAnimation;
    bool _isInit = false;
};

}  // namespace rv
