/*
 * Walks the scene from its roots and gathers graphics into one group per canvas that sorts on its
 * own, then sorts the groups and flattens them into a single list. The current group is handed
 * down the walk as an index, and finish may run only after the last root was visited.
 */
#include "engine/ui/draw_order.h"

#include <algorithm>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/core/canvas.h"
#include "engine/ui/graphic.h"

namespace eng {
namespace {

// Holds plain pointers into the scene, as the resulting list does, so neither may outlive a change
// that destroys those objects.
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
        // One pass over the components; graphics of this object are added
        // after the canvas on it (if any) has opened its group.
        const std::size_t firstGraphic = found_.size();
        for (std::size_t i = 0; i < object.componentCount(); ++i) {
            Component* c = object.componentAt(i);
            if (isCanvas(*c)) {
                const auto& canvas = static_cast<const Canvas&>(*c);
                // Leaving here skips the children too, and takes back graphics found earlier on
                // this object.
                if (!canvas.enabled()) {
                    found_.resize(firstGraphic);
                    return;
                }
                // group is a by-value parameter, so a new group covers this object and its
                // descendants but not its siblings. A nested canvas without override keeps the
                // outer group.
                if (group < 0 || canvas.overrideSorting) group = openGroup(canvas);
            } else if (isGraphic(*c) && c->enabled()) {
                found_.push_back(static_cast<Graphic*>(c));
            }
        }
        // With no canvas above, group is still -1 and the graphics are left out.
        if (group >= 0)
            for (std::size_t i = firstGraphic; i < found_.size(); ++i)
                groups_[static_cast<std::size_t>(group)].graphics.push_back(found_[i]);
        // found_ is scratch space shared by the whole recursion and must be cut back before the
        // children use it.
        found_.resize(firstGraphic);
        for (const SceneObject* child : object.children()) visit(*child, group);
    }

    std::vector<DrawItem> finish() {
        // The sort must be stable: groups that compare equal stay in the order they were opened,
        // which is hierarchy order.
        std::stable_sort(groups_.begin(), groups_.end(), [](const CanvasGroup& a, const CanvasGroup& b) {
            return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
        });
        std::vector<DrawItem> items;
        for (const CanvasGroup& g : groups_)
            for (Graphic* graphic : g.graphics) items.push_back({graphic, g.canvas});
        return items;
    }

private:
    static bool isCanvas(const Component& c) { return &c.type() == &componentType<Canvas>(); }

    // Whether a component is a graphic, asked once per component type: the
    // walk runs every frame for every pointer, and casts are its main cost.
    bool isGraphic(const Component& c) {
        const ComponentType* type = &c.type();
        // A linear search suits a list with one entry per component type met.
        for (const auto& [known, graphic] : graphicTypes_)
            if (known == type) return graphic;
        const bool graphic = dynamic_cast<const Graphic*>(&c) != nullptr;
        graphicTypes_.emplace_back(type, graphic);
        return graphic;
    }

    int openGroup(const Canvas& canvas) {
        groups_.push_back({&canvas, canvas.sortingLayer, canvas.sortingOrder, {}});
        return static_cast<int>(groups_.size()) - 1;
    }

    std::vector<CanvasGroup> groups_;
    std::vector<Graphic*> found_;
    std::vector<std::pair<const ComponentType*, bool>> graphicTypes_;
};

}  // namespace

std::vector<DrawItem> collectDrawOrder(const World& world) {
    Collector collector;
    for (const SceneObject* root : world.roots()) collector.visit(*root, -1);
    return collector.finish();
}

}  // namespace eng
