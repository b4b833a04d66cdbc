#pragma once
// The order in which canvases draw their graphics, which is also the order
// pointer ray casts answer in (reversed: topmost first).
//
// Canvases that sort on their own (top-level ones and nested ones that
// override sorting) are ordered by sorting layer, then sorting order (higher
// on top); ties keep hierarchy order. Inside a canvas, graphics follow the hierarchy in
// depth-first pre-order, so children draw after their parent and later
// siblings on top. Inactive objects, disabled graphics and the subtree of a
// disabled canvas draw nothing.
#include <vector>

namespace eng {

class World;
class Graphic;
class Canvas;

struct DrawItem {
    Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;  // the canvas whose place it shares
};

// Every drawable graphic of the world, first drawn first.
std::vector<DrawItem> collectDrawOrder(const World& world);

}  // namespace eng
