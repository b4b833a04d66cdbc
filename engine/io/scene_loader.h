#pragma once
// Builds object trees from scene files (JSON; docs/content-format.md):
// objects with rectangle transforms, components and their authored fields,
// references between the objects and components of a file, prefab copies
// of other files and assets by name.
//
// Loading is all or nothing. The tree is built inactive and wired first, so
// no component wakes up half-configured; only when every field and reference
// is in place does the root take its authored active flag (and the tree
// wakes in hierarchy order). On the first error the half-built tree is
// removed, the error is logged and returned: it names the file, the object
// path and the field.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/ref.h"

namespace eng {

class World;
class SceneObject;
class SceneTypes;
class AssetLibrary;

struct SceneLoadResult {
    Ref<SceneObject> root;
    std::string error;  // empty on success
    explicit operator bool() const { return static_cast<bool>(root); }
};

class SceneLoader {
public:
    // Deeper nesting of objects (through prefabs too) fails the load.
    static constexpr int kMaxObjectDepth = 100;

    // `contentRoot` is where file names (and prefab names) are looked up.
    SceneLoader(const SceneTypes& types, AssetLibrary& assets, std::filesystem::path contentRoot);

    // Loads "scenes/main.json" (relative to the content root); the tree's root
    // becomes the last child of `parent` (or the last root of the world).
    SceneLoadResult load(World& world, std::string_view file, SceneObject* parent = nullptr) const;
    // The same from text; `label` stands for the file name in errors.
    SceneLoadResult loadText(World& world, std::string_view json, std::string_view label,
                             SceneObject* parent = nullptr) const;

    const std::filesystem::path& contentRoot() const { return contentRoot_; }

private:
    const SceneTypes& types_;
    AssetLibrary& assets_;
    std::filesystem::path contentRoot_;
};

}  // namespace eng
