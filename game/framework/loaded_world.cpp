/*
 * Holds the current world through a shared link instead of a raw pointer, and every access goes
 * through Link().
 */
#include "game/framework/loaded_world.h"

#include "engine/core/world.h"

namespace rv {

eng::detail::WorldLinkPtr& LoadedWorld::Link() {
    static eng::detail::WorldLinkPtr s_link;
    return s_link;
}

void LoadedWorld::Set(eng::World* world) {
    Link() = world != nullptr ? world->link() : nullptr;
}

eng::World* LoadedWorld::Get() {
    const auto& link = Link();
    return link ? link->world : nullptr;
}

LoadedWorld::Scope::Scope(eng::World& world) : _previous(Link()) {
    Set(&world);
}

// Restores the saved link directly, so nested scopes must end in reverse order of creation.
LoadedWorld::Scope::~Scope() {
    Link() = _previous;
}

float LoadedFrameTime() {
    eng::World* world = LoadedWorld::Get();
    return world != nullptr ? world->time().deltaTime() : 0.0f;
}

}  // namespace rv
