/*
 * Walks an object's components in index order, using dynamic_cast to find one that also implements
 * TextTarget.
 */
#include "game/framework/text_target.h"

#include "engine/core/scene_object.h"

namespace rv {

TextTarget* FindTextTarget(const eng::SceneObject& object) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        if (auto* target = dynamic_cast<TextTarget*>(object.componentAt(i))) return target;
    }
    return nullptr;
}

}  // namespace rv
