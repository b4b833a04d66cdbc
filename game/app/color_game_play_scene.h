#pragma once
// The colouring game: one relic's line picture to paint, a palette of
// swatches built from authored entries, a button that switches between the
// small and the large dab, one that starts the picture again and one that
// shows (and hides again) the relic's introduction on a board.
//
// The painting is kept beside the save file after every stroke and when the
// screen is left, and comes back the next time the relic is coloured, also
// after a restart; "start again" forgets it.
//
// It lives with the app because the introduction board belongs to the
// restoration module, which itself builds on the museum.
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"
#include "game/app/shell/touch_controller.h"
#include "game/app/shell/ui_controller.h"

namespace eng {
class Button;
class SceneObject;
struct Color;
}  // namespace eng

namespace rv {

class Brush;
class BrushData;
class ColorPicture;
class CulturalRelic;
class IntroduceBoard;

class ColorGamePlayScene : public UIController {
public:
    static constexpr std::string_view typeName = "ColorGamePlayScene";
    static void describe(eng::FieldList& f);

    void Init() override;
    // Opens the screen's picture for `relic` (with its kept painting, if any); none changes nothing.
    void SetCulturalRelic(CulturalRelic* relic);
    void OnActive() override;
    void OnDeactive() override;
    void OnUpdate() override;

    CulturalRelic* GetCulturalRelic() const { return _culturalRelic.get(); }
    const std::vector<eng::Ref<Brush>>& Brushes() const { return _brushList; }
    // Whether strokes since the last keeping are still only in memory.
    bool HasUnkeptStrokes() const { return _unkept; }

    // Authored.
    eng::Ref<eng::Button> _resetButton;
    eng::Ref<ColorPicture> _picture;
    eng::Ref<eng::Button> _introduceButton;
    eng::Ref<IntroduceBoard> _introduceBoard;
    eng::Ref<eng::Button> _brushButton;
    eng::Ref<eng::SceneObject> _list;  // the palette's container
    eng::Ref<Brush> _brushTemplate;
    std::vector<eng::Ref<BrushData>> _colorList;
    // The dot on the brush button that shows the dab's size.
    eng::Ref<eng::SceneObject> _brushDab;

private:
    void OnBrushSelected(eng::Color color);
    void GenerateTexture();
    void ChangeBrushStyle();
    void ChangeIntroduceBoardState();
    // The introduction of the relic in the child's language.
    std::string IntroductionText() const;
    void ShowBrushDab();
    void MarkSelectedSwatch();
    // A touch on the picture before a colour is chosen: the palette waves.
    void HintPalette();
    void KeepPainting();

    std::vector<eng::Ref<Brush>> _brushList;
    eng::Ref<CulturalRelic> _culturalRelic;
    std::vector<TouchControlData> _touches;
    bool _unkept = false;
    bool _boardShown = false;
    eng::TweenHandle _paletteHint;
};

}  // namespace rv
