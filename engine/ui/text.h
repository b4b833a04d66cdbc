#pragma once
// A text label: a string drawn in a font at a size, colour and alignment
// inside the object's rectangle. Laying out glyphs is the renderer's job.
#include <string>
#include <string_view>

#include "engine/io/scene_types.h"
#include "engine/ui/graphic.h"

namespace eng {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    static constexpr std::string_view typeName = "Text";
    static void describe(FieldList& f);
    static void describeScene(SceneFieldHints& h);

    std::string text;
    std::string font;  // font asset name; empty = the default font
    int fontSize = 36;
    TextAlignment alignment = TextAlignment::MiddleCenter;
};

}  // namespace eng
