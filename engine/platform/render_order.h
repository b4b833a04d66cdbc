#pragma once
// Everything the renderer draws in one frame, first drawn first: the UI
// graphics in their draw order (engine/ui/draw_order.h) with particle systems
// and skeletons placed where their objects sit in the hierarchy. Canvases
// sort by sorting layer, then sorting order; inside a canvas the hierarchy
// decides. Particles and skeletons outside any canvas draw behind the
// canvases of the same layer and order, through the main camera.
#include <vector>

namespace eng {

class Camera;
class Component;
class World;

struct RenderItem {
    enum class Kind { Graphic, Particles, Skeleton };
    Kind kind = Kind::Graphic;
    Component* component = nullptr;  // for immediate use
    const Camera* camera = nullptr;  // none: world units are screen pixels
};

std::vector<RenderItem> collectRenderOrder(World& world);

}  // namespace eng
