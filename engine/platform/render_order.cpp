/*
 * Walks the scene tree depth first, gathers drawable components into groups and joins the sorted
 * groups into one list. visit hands the current group and camera down to the children: a nested
 * canvas normally adds to its parent's group, while a root canvas or one that overrides sorting
 * opens its own. finish must come last, because sorting the groups invalidates the indexes that
 * visit works with.
 */
#include "engine/platform/render_order.h"

#include <algorithm>

#include "engine/core/canvas.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/graphic.h"

namespace eng {
namespace {

struct Group {
    int layer = 0;
    int order = 0;
    const Camera* camera = nullptr;
    std::vector<RenderItem> items;
};

// Mirrors collectDrawOrder's rules for canvases; adds the media components.
class Collector {
public:
    explicit Collector(World& world) {
        // The group of objects outside any canvas comes first, so it loses ties.
        groups_.push_back({0, 0, Camera::main(world), {}});
    }

    void visit(const SceneObject& object, int group, const Camera* camera) {
        if (!object.activeInHierarchy()) return;
        if (const Canvas* canvas = object.component<Canvas>()) {
            // Returning before the children hides the whole subtree, nested canvases included.
            if (!canvas->enabled()) return;
            if (group == 0) camera = canvas->camera.get();  // a root canvas: its camera, or pixels
            if (group == 0 || canvas->overrideSorting) {
                groups_.push_back({canvas->sortingLayer, canvas->sortingOrder, camera, {}});
                group = static_cast<int>(groups_.size()) - 1;
            }
        }
        // Taken after the push_back above and not used once the recursion starts, because adding a
        // group may move the others in memory.
        auto& items = groups_[static_cast<std::size_t>(group)].items;
        if (group != 0)
            for (Graphic* g : object.components<Graphic>())
                if (g->enabled()) items.push_back({RenderItem::Kind::Graphic, g, camera});
        for (ParticleSystem* p : object.components<ParticleSystem>())
            if (p->enabled()) items.push_back({RenderItem::Kind::Particles, p, camera});
        for (SkeletonComponent* s : object.components<SkeletonComponent>())
            if (s->enabled()) items.push_back({RenderItem::Kind::Skeleton, s, camera});
        for (const SceneObject* child : object.children()) visit(*child, group, camera);
    }

    std::vector<RenderItem> finish() {
        // Layer outranks order: layer 0, order 5 draws before layer 1, order -1. The sort must be
        // stable so that ties keep the order in which the walk met them.
        std::stable_sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) {
            return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
        });
        std::vector<RenderItem> out;
        for (const Group& g : groups_) out.insert(out.end(), g.items.begin(), g.items.end());
        return out;
    }

    const Camera* worldCamera() const { return groups_[0].camera; }

private:
    std::vector<Group> groups_;
};

}  // namespace

std::vector<RenderItem> collectRenderOrder(World& world) {
    Collector collector(world);
    for (const SceneObject* root : world.roots()) collector.visit(*root, 0, collector.worldCamera());
    return collector.finish();
}

}  // namespace eng
