#pragma once
// Base of everything a canvas draws (images, texts): a tint colour and
// whether it catches pointers. Its extent is its object's rectangle.
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace eng {

class Canvas;

class Graphic : public Component {
public:
    static constexpr std::string_view typeName = "Graphic";
    static void describe(FieldList& f);

    Color color = Color::white();
    // Hit-tested by pointer ray casts. Transparency does not matter: an
    // invisible graphic with this on still catches pointers.
    bool raycastTarget = true;

    // Run-time tint that controls (a pressed button) multiply in; not authored,
    // so colour fades on `color` and control states never fight.
    Color stateTint = Color::white();
    Color drawColor() const { return color * stateTint; }

    // The nearest canvas above (or on) this graphic's object, or none.
    Canvas* canvas() const;
};

}  // namespace eng
