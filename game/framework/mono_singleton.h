#pragma once
// Base of the managers that live as components in the scene. Instance()
// answers the first active component of type T in the loaded world; it
// remembers it, and looks again whenever the remembered one is gone or
// belongs to another world than the loaded one.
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
    // The remembered instance counts only while it lives in the loaded world:
    // with two worlds (a test next to the game, a reload) each finds its own.
    static T* Find() {
        eng::World* world = LoadedWorld::Get();
        if (world == nullptr) return nullptr;
        if (T* known = _instance.get(); known != nullptr && &known->world() == world) return known;
        T* found = world->findComponent<T>();
        _instance = found;
        return found;
    }

    static inline eng::Ref<T> _instance;
};

}  // namespace rv
