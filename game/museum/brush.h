#pragma once
// The colouring game's palette. Each entry is authored as a `BrushData` (a
// swatch picture and a paint colour, on an object of its own that is never
// shown); the screen turns every entry into a `Brush`, a copy of its swatch
// template, whose tap reports the colour.
#include <memory>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/sprite.h"
#include "engine/io/scene_types.h"
#include "game/framework/function.h"

namespace rv {

class BrushData : public eng::Component {
public:
    static constexpr std::string_view typeName = "BrushData";
    static void describe(eng::FieldList& f);
    static void describeScene(eng::SceneFieldHints& h);

    // Authored: the swatch picture (none: the template's own, tinted) and the paint.
    std::shared_ptr<eng::Sprite> _sprite;
    eng::Color _color = eng::Color::white();
};

class Brush : public eng::Component {
public:
    static constexpr std::string_view typeName = "Brush";
    static void describe(eng::FieldList& f);

    // Takes the entry's look and colour, then makes a click report the colour.
    void Init(const BrushData* data);
    void SetOnSelectedCallback(Function<eng::Color> callback);
    eng::Color Color() const { return _color; }

private:
    void OnClick();

    eng::Color _color = eng::Color::white();
    Function<eng::Color> _onSelectedCallback;
};

}  // namespace rv
