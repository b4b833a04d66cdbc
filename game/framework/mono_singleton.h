#pragma once
// Base of the managers that live as components in the scene. Instance()
// remembers the first active component of type T in the loaded world and
// looks again whenever the remembered one is gone.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/framework/loaded_world.h"

namespace rv {

template <class T>
class MonoSingleton : public eng::Component {
public:
    // The instance, or none with an error in the log.
    static T* Instance() {
        if (T* found = Find()) return found;
        eng::log::error("singleton", "An instance of " + eng::componentType<T>().name +
                                         " is needed in the scene, but there is none.");
        return nullptr;
    }

    // Whether an instance is there, without complaining when it is not.
    static bool Exist() { return Find() != nullptr; }

    template <class U>
    static U* TypedInstance() {
        return dynamic_cast<U*>(Instance());
    }

private:
    static T* Find() {
        if (T* known = _instance.get()) return known;
        eng::World* world = LoadedWorld::Get();
        T* found = world != nullptr ? world->findComponent<T>() : nullptr;
        _instance = found;
        return found;
    }

    static inline eng::Ref<T> _instance;
};

}  // namespace rv
