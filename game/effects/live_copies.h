#pragma once
// The live copies a manager has made from its templates (sounds, particle
// effects), in creation order. Both managers tick them once per frame and
// destroy those that are done, in the same way.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace rv {

// Walks the list by position: each copy gets OnUpdate(); a copy that now needs
// destruction (or is already gone) leaves the list and the walk stays on the
// same position. Copies are destroyed at the end of the frame.
template <class Controller>
void UpdateLiveCopies(std::vector<eng::Ref<Controller>>& copies, eng::World& world) {
    for (std::size_t i = 0; i < copies.size();) {
        Controller* copy = copies[i].get();
        if (copy) copy->OnUpdate();
        if (copy && !copy->NeedDestroy()) {
            ++i;
            continue;
        }
        copies.erase(copies.begin() + static_cast<std::ptrdiff_t>(i));
        if (copy) world.destroy(copy->object());
    }
}

// Takes one copy off the list and destroys its object at once.
template <class Controller>
void DestroyLiveCopyNow(std::vector<eng::Ref<Controller>>& copies, Controller& copy, eng::World& world) {
    std::erase(copies, eng::Ref<Controller>(copy));
    world.destroyImmediate(copy.object());
}

}  // namespace rv
