#pragma once
// Game state that belongs to one world rather than to the process (the game
// language, the translation tables). Each kind lives in a world system of its
// own, made on first use and gone with its world, so two worlds (a test next
// to the game, a reload) never see each other's.
//
//     Tables& mine = WorldService<Tables>::Of(world());   // a component's own world
//     Tables& loaded = WorldService<Tables>::Loaded();    // the loaded world's
#include "engine/core/world.h"
#include "engine/core/world_system.h"
#include "game/framework/loaded_world.h"

namespace rv {

template <class T>
class WorldService : public eng::WorldSystem {
public:
    static T& Of(eng::World& world) {
        if (auto* service = world.system<WorldService>()) return service->_value;
        return world.addSystem<WorldService>()._value;
    }

    // The loaded world's. Code that runs outside any world (tools, plain
    // tests) shares one value of its own, which no world ever sees.
    static T& Loaded() {
        if (eng::World* world = LoadedWorld::Get()) return Of(*world);
        static T s_outsideAnyWorld;
        return s_outsideAnyWorld;
    }

private:
    T _value{};
};

}  // namespace rv
