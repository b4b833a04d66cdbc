#pragma once
// The world's asset library, so that code can turn a content name ("relics/
// bronze_cup") into a sprite at run time the same way scene files do.
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/world.h"
#include "engine/core/world_system.h"
#include "engine/io/scene_assets.h"

namespace eng {

class AssetSystem final : public WorldSystem {
public:
    AssetSystem() = default;
    explicit AssetSystem(std::filesystem::path artFolder) : library_(std::move(artFolder)) {}

    AssetLibrary& library() { return library_; }

private:
    AssetLibrary library_;
};

// The sprite under `name` in the world's asset library; none without a
// library or such a sprite. Called while frames run, so a picture first named
// here has only its header read (see PictureOpening).
inline std::shared_ptr<Sprite> findSprite(World& world, std::string_view name) {
    auto* assets = world.system<AssetSystem>();
    return assets && !name.empty() ? assets->library().sprite(name, PictureOpening::HeaderOnly) : nullptr;
}

}  // namespace eng
