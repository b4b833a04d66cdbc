#pragma once
// The picture a child colours in: a relic's line picture on an image, and a
// private copy of it that the finger paints round dabs into. The image's
// own copy of the colouring material draws the line picture over the
// painted copy ("_ColorTex"), so the lines stay on top of the paint.
//
// The screen hands the frame's touches in; while a pointer is over the
// picture and a colour is chosen, the first finger paints one dab per frame
// (nothing on the frame it lifts). Transparent black is "no colour": it
// paints nothing.
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/material.h"
#include "engine/core/texture.h"
#include "engine/io/scene_types.h"
#include "engine/math/vec.h"
#include "engine/ui/pointer_events.h"
#include "game/app/shell/touch_controller.h"
#include "game/museum/e_brush_style.h"

namespace eng {
class Image;
}

namespace rv {

class CulturalRelic;

class ColorPicture : public eng::Component,
                     public eng::PointerEnterHandler,
                     public eng::PointerExitHandler,
                     public eng::PointerDownHandler,
                     public eng::PointerUpHandler {
public:
    static constexpr std::string_view typeName = "ColorPicture";
    static void describe(eng::FieldList& f);
    static void describeScene(eng::SceneFieldHints& h);

    // Shows the relic's line picture (none: the image's own) with a fresh,
    // unpainted copy; no colour chosen, the small dab.
    void Init(const CulturalRelic* relic);
    // Throws the painting away (a fresh copy); colour and dab stay.
    void ReInit();
    // One frame: paints a dab under the first touch when it may. True when it painted.
    bool OnUpdate(std::span<const TouchControlData> touches);
    // Small dab to large and back; answers the new style.
    EBrushStyle ChangeBrushStyle();

    EBrushStyle BrushStyle() const { return _brushStyle; }
    void BrushStyle(EBrushStyle style);
    void SetBrushSize(float size) { _brushSize = size; }
    float BrushSize() const { return _brushSize; }
    void SetCurrentColor(eng::Color color) { _currentColor = color; }
    eng::Color CurrentColor() const { return _currentColor; }
    bool HasColor() const { return _currentColor != eng::Color::clear(); }

    // One dab at a point of the picture's rectangle, measured from its pivot, uploaded.
    void PaintAt(eng::Vec2 localPoint);
    // Puts a kept painting into the copy; refused (false) unless it has the copy's size.
    bool RestorePainting(int width, int height, std::span<const eng::Color32> texels);

    const std::shared_ptr<eng::Texture>& LinePicture() const { return _textureOld; }
    const std::shared_ptr<eng::Texture>& PaintedCopy() const { return _textureNew; }
    bool IsPointerEnter() const { return _isPointerEnter; }

    void onPointerEnter(const eng::PointerEvent&) override { _isPointerEnter = true; }
    void onPointerDown(const eng::PointerEvent&) override { _isPointerEnter = true; }
    void onPointerExit(const eng::PointerEvent&) override { _isPointerEnter = false; }
    void onPointerUp(const eng::PointerEvent&) override { _isPointerEnter = false; }

    // Authored: the material that draws the lines over the paint.
    std::shared_ptr<eng::Material> _material;

private:
    // A fresh copy of the line picture, handed to the image's material.
    void MakeCopy(eng::Image& image);
    void StampDisc(eng::Vec2 centre);

    EBrushStyle _brushStyle = EBrushStyle::Unknown;
    std::shared_ptr<eng::Texture> _textureOld;
    std::shared_ptr<eng::Texture> _textureNew;
    eng::Color _currentColor = eng::Color::clear();
    bool _isPointerEnter = false;
    float _brushSize = -1;
    float _textureWidth = -1;
    float _textureHeight = -1;
    std::vector<int> _columns;  // scratch: the dab's column for each dx offset
    std::vector<float> _offsets;  // scratch: the dx offsets
};

}  // namespace rv
