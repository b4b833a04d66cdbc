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
// destruction (or is already gone) leaves the list. Copies are destroyed at
// the end of the frame. Those that leave are blanked during the walk and swept
// out in one pass after it, so many copies ending together cost no more than
// one walk.
template <class Controller>
void UpdateLiveCopies(std::vector<eng::Ref<Controller>>& copies, eng::World& world) {
    bool left = false;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        Controller* copy = copies[i].get();
        if (copy) copy->OnUpdate();
        if (copy && !copy->NeedDestroy()) continue;
        copies[i].reset();
        left = true;
        if (copy) world.destroy(copy->object());
    }
    if (left) std::erase_if(copies, [](const eng::Ref<Controller>& ref) { return !ref.link(); });
}

// Takes one copy off the list and destroys its object at once.
template <class Controller>
void DestroyLiveCopyNow(std::vector<eng::Ref<Controller>>& copies, Controller& copy, eng::World& world) {
    std::erase(copies, eng::Ref<Controller>(copy));
    world.destroyImmediate(copy.object());
}

}  // namespace rv
