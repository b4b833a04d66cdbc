#pragma once
// Pictures decoded ahead of need on worker threads. Code that knows it will
// soon read a picture's texels (a level about to start copies the pictures
// of its dirt masks) asks for them now, while the frames before it run; the
// texels are handed over at the start of a frame, or at once when they are
// needed sooner (then the caller waits for that picture's worker only).
//
//     if (auto* ahead = eng::DecodeAhead::of(world)) ahead->request(picture);
//     ...                                  // frames later
//     if (auto* ahead = eng::DecodeAhead::of(world)) ahead->collect(*picture);
//     picture->texels();                   // in memory, not decoded here
//
// Workers decode from a detached copy of the picture's source and never
// touch the texture: it is only changed on the world's thread.
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/texture.h"
#include "engine/core/world_system.h"

namespace eng {

class World;

class DecodeAhead final : public WorldSystem {
public:
    static DecodeAhead* of(World& world);
    // Waits for the workers still running.
    ~DecodeAhead() override;

    // Starts decoding `picture` on a worker unless its texels are in memory
    // or it is being decoded already.
    void request(const std::shared_ptr<Texture>& picture);
    // Before reading `picture`'s texels: if it is being decoded ahead, waits
    // for that and hands the texels over.
    void collect(const Texture& picture);
    // Pictures asked for and not handed over yet.
    std::size_t pending() const { return jobs_.size(); }

    void onFrameStart() override;

private:
    struct Job {
        std::weak_ptr<Texture> picture;
        const Texture* key = nullptr;
        std::future<std::optional<std::vector<Color32>>> texels;
    };
    static void handOver(Job& job);

    std::vector<Job> jobs_;
};

}  // namespace eng
