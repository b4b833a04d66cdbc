#pragma once
// Something in the museum room that answers a touch without moving away: a
// clock, a window, a lamp, a toy duck. The finger coming down on it plays its
// sound and gives it a little wobble at once; one with a second picture (an
// open window, a lamp switched on) changes between its two pictures, and one
// with a second sound alternates between its two sounds.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/vec.h"
#include "game/effects/sound_type.h"

namespace eng {
class SceneFieldHints;
class Sprite;
}  // namespace eng

namespace rv {

class MuseumDecoration : public eng::Component {
public:
    static constexpr std::string_view typeName = "MuseumDecoration";
    static void describe(eng::FieldList& f);
    static void describeScene(eng::SceneFieldHints& hints);

    void Init();
    // Whether a screen point lies on the decoration.
    bool Under(eng::Vec2 screen) const;
    // A finger came down on it.
    void OnTouch();
    void OnUpdate(float dt);

    // The second picture or sound is the current one (every other touch).
    bool IsSwitched() const { return _switched; }
    bool IsWobbling() const { return _wobbleElapsed < _wobbleDuration; }

    // Authored.
    ESoundType _soundType = ESoundType::Unknown;
    ESoundType _secondSoundType = ESoundType::Unknown;
    std::string _secondSprite;
    float _wobbleAngle = 6;       // degrees each way
    float _wobbleScale = 0.08f;   // grows by this share at the peak
    float _wobbleDuration = 0.4f;

private:
    void ShowPicture();

    std::shared_ptr<eng::Sprite> _firstPicture;
    bool _switched = false;
    float _wobbleElapsed = 1e9f;
    eng::Vec3 _restScale{1, 1, 1};
    eng::Vec3 _restAngles;
};

}  // namespace rv
