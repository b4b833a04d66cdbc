#pragma once
// A canvas: the root of a tree of user-interface graphics that draws and
// receives pointers as one unit. Canvases sort by sorting layer, then sorting
// order (higher on top); inside a canvas, graphics draw in hierarchy order,
// later siblings on top. A canvas nested in another draws as part of its
// parent unless it overrides sorting, in which case it sorts on its own.
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace eng {

class Canvas : public Component {
public:
    static constexpr std::string_view typeName = "Canvas";
    static void describe(FieldList& f);

    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    bool overrideSorting = false;

    // The canvas this one is nested in (nearest ancestor canvas), or none.
    Canvas* parentCanvas() const;
    // True for a top-level canvas or one that overrides sorting: it has a
    // place of its own in the draw order.
    bool sortsOnItsOwn() const { return overrideSorting || parentCanvas() == nullptr; }
    // The canvas whose place in the draw order this one shares.
    const Canvas& sortingRoot() const;
};

}  // namespace eng
