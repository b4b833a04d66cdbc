#include "engine/ui/draw_order.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/core/canvas.h"
#include "engine/ui/graphic.h"

namespace eng {
namespace {

struct CanvasGroup {
    const Canvas* canvas = nullptr;
    int layer = 0;
    int order = 0;
    std::vector<Graphic*> graphics;
};

class Collector {
public:

    void visit(const SceneObject& object, int group) {
        if (!object.activeInHierarchy()) return;
        if (const Canvas* canvas = object.component<Canvas>()) {
            if (!canvas->enabled()) return;
            if (group < 0 || canvas->overrideSorting) group = openGroup(*canvas);
        }
        if (group >= 0) {
            for (Graphic* graphic : object.components<Graphic>())
                if (graphic->enabled()) groups_[static_cast<std::size_t>(group)].graphics.push_back(graphic);
        }
        for (const SceneObject* child : object.children()) visit(*child, group);
    }

    std::vector<DrawItem> finish() {
        std::stable_sort(groups_.begin(), groups_.end(), [](const CanvasGroup& a, const CanvasGroup& b) {
            return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
        });
        std::vector<DrawItem> items;
        for (const CanvasGroup& g : groups_)
            for (Graphic* graphic : g.graphics) items.push_back({graphic, g.canvas});
        return items;
    }

private:
    int openGroup(const Canvas& canvas) {
        groups_.push_back({&canvas, canvas.sortingLayer, canvas.sortingOrder, {}});
        return static_cast<int>(groups_.size()) - 1;
    }

    std::vector<CanvasGroup> groups_;
};

}  // namespace

std::vector<DrawItem> collectDrawOrder(const World& world) {
    Collector collector;
    for (const SceneObject* root : world.roots()) collector.visit(*root, -1);
    return collector.finish();
}

}  // namespace eng
