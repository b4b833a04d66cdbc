#pragma once
// The world whose scene the game is playing. Scene singletons are looked up
// in it, and the plain helpers that read the frame (touches, frame time) read
// it from here. The entry point sets it once the scene is loaded; tests set
// it for their own world. A world that has been destroyed reads as none.
#include "engine/core/ref.h"

namespace eng {
class World;
}

namespace rv {

class LoadedWorld {
public:
    static void Set(eng::World* world);
    // The world set last, or none (also once that world is gone).
    static eng::World* Get();

    // Sets a world for the lifetime of the scope and restores the previous one.
    class Scope {
    public:
        explicit Scope(eng::World& world);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        eng::detail::WorldLinkPtr _previous;
    };

private:
    static eng::detail::WorldLinkPtr& Link();
};

// The frame time of the loaded world; 0 without one.
float LoadedFrameTime();

}  // namespace rv
