#pragma once
// An authored tween of the object's own transform: decorations that wobble
// when tapped, a button's idle pulse.
#include "engine/tween/authored_tween.h"

namespace eng {

enum class TweenAnimationKind { Move, LocalMove, Rotate, LocalRotate, Scale };

class TweenAnimation : public AuthoredTween {
public:
    static constexpr std::string_view typeName = "TweenAnimation";
    static void describe(FieldList& f);
    template <class Hints>
    static void describeScene(Hints& h) {
        AuthoredTween::describeScene(h);
        h.enumNames("kind", {"Move", "LocalMove", "Rotate", "LocalRotate", "Scale"});
        h.enumNames("rotationPath", {"Shortest", "AsGiven"});
    }

    TweenAnimationKind kind = TweenAnimationKind::Scale;
    Vec3 endValue{1, 1, 1};
    bool relative = false;
    RotationPath rotationPath = RotationPath::Shortest;

protected:
    TweenHandle makeTween(TweenManager& tweens) override;
};

}  // namespace eng
