#pragma once
// An exhibit: a movable object bound to one relic. Hidden until the relic is
// repaired, then shown with the relic's whole picture; every resting place it
// reaches is reported (the museum saves it). A tap reports the relic as
// selected; a drop on the colour area reports it for colouring.
#include <string_view>

#include "engine/core/ref.h"
#include "engine/math/rect.h"
#include "game/framework/function.h"
#include "game/museum/interactive_item.h"

namespace eng {
class Button;
class Image;
class Transform;
}  // namespace eng

namespace rv {

class CulturalRelic;
class User;

class MuseumItem : public InteractiveItem {
public:
    static constexpr std::string_view typeName = "MuseumItem";
    static void describe(eng::FieldList& f);

    void Init() override;
    // Shows the exhibit if the record lists its relic as repaired, at the
    // saved place when that lies inside `room` (the parent's local area).
    void CheckUnlocked(const User* user, const eng::Rect& room);
    // Puts the exhibit at the record's place for its relic, when one is
    // saved and lies inside `room`.
    void RestoreSavedPlace(const User* user, const eng::Rect& room);
    // End of the guide's delivery: shown with a flash, its place reported.
    void Unlocked();

    bool IsLocked() const { return _isLocked; }
    CulturalRelic* GetCulturalRelic() const;

    void SetOnSelectedCallback(Function<CulturalRelic*> callback);
    void SetOnSelectedToColorCallback(Function<CulturalRelic*> callback);
    void SetOnReleasedCallback(Function<MuseumItem*> callback);
    void SetColorRectTransform(eng::SceneObject* color) { _color = color; }
    void SetArrow(eng::SceneObject* arrow) {
        if (arrow) _arrow = arrow;
    }
    // While the exhibit is held away from the colour area, points the room's
    // arrow at the area from halfway between the two and returns true.
    bool UpdateColorHint();
    bool IsOnColor() const { return _isOnColor; }

    // Authored.
    eng::Ref<CulturalRelic> _culturalRelic;
    int _culturalRelicID = -1;

protected:
    void OnRelease() override;
    void OnTap() override;

private:
    void Show();

    Function<CulturalRelic*> _onSelectedCallback;
    Function<CulturalRelic*> _onSelectedToColorCallback;
    Function<MuseumItem*> _onReleasedCallback;
    eng::Ref<eng::SceneObject> _color;
    eng::Ref<eng::SceneObject> _arrow;
    bool _isLocked = true;
    bool _isOnColor = false;
};

}  // namespace rv
