#pragma once
// Materials whose look depends on their parameters (the dirt layers over a
// relic piece, the painted copy of a colouring picture) are composited on the
// CPU into a texture of their own. The result is kept per drawing component
// (by its id, which carries the slot's generation) and only the part that
// changed is made again: a changed parameter, or a different texture in a
// slot, redoes the whole picture; new texels in the same textures redo (and
// re-upload) only the rectangle they cover. Inputs are told apart by
// identity (a texture that is gone never matches a new one, whatever its
// address), not by address. Materials with the default shader draw their
// sprite as it is.
//
// Shaders known here:
//   "dirt"       the picture with up to three dirt layers over it, bottom to
//                top "_DirtyFactor", "_RockFactor", "_DustFactor"; each layer
//                shows while its factor is above 0 and only where its mask
//                ("_DirtyTexFactor", "_RockTexFactor", "_DustTexFactor") is not
//                transparent (a layer without a mask covers the whole picture).
//                A layer's look is its picture ("_DirtyTex", "_RockTex",
//                "_DustTex", repeated in texels) tinted by its colour
//                ("_DirtyColor", "_RockColor", "_DustColor"), or the colour alone.
//                Dirt lies only on the picture's opaque texels.
//   "colouring"  the line picture multiplied over the painted texture "_ColorTex".
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/material.h"
#include "engine/core/ref.h"
#include "engine/core/texture.h"

namespace eng {

struct CompositeShader {
    std::vector<std::string> floats, colors, textures;  // the parameters it reads
    // Writes the composite of `picture` under `material` into `out` (sized like
    // the picture), for the texels of `region` only.
    std::function<void(const Material& material, const Texture& picture, Texture& out, const PixelRect& region)> compose;
};

class MaterialCompositor {
public:
    MaterialCompositor();
    ~MaterialCompositor();
    MaterialCompositor(const MaterialCompositor&) = delete;
    MaterialCompositor& operator=(const MaterialCompositor&) = delete;

    // Adds or replaces a shader.
    void add(std::string shader, CompositeShader desc);
    bool composites(const Material& material) const;

    // The composite for this material over `picture`, kept per `owner` (the
    // drawing component); null when the material draws the picture as it is.
    std::shared_ptr<Texture> composite(ComponentId owner, const Material& material,
                                       const std::shared_ptr<Texture>& picture);
    // Forgets composites that have not been drawn for a while.
    void endFrame();

    std::uint64_t compositions() const { return compositions_; }
    // The texels the last composition wrote: their bounding box, and how many.
    const PixelRect& lastRegion() const { return lastRegion_; }
    std::int64_t lastTexels() const { return lastTexels_; }

private:
    struct Input {
        std::weak_ptr<const Texture> texture;  // identity only; never keeps a texture alive
        std::uint64_t revision = 0;
    };
    struct Entry {
        std::string shader;
        std::vector<float> values;  // floats and colours as the shader reads them
        std::vector<Input> inputs;  // the picture, then the shader's textures
        // The inputs whose CPU copies this composite holds while it is drawn.
        std::vector<std::weak_ptr<Texture>> held;
        std::uint64_t lastUsed = 0;
        std::shared_ptr<Texture> result;
    };
    // Holds the CPU copies of `inputs` (and of no others) for `entry`.
    static void hold(Entry& entry, const std::vector<std::shared_ptr<Texture>>& inputs);
    static void letGo(Entry& entry);
    static std::vector<float> valuesOf(const CompositeShader& shader, const Material& material);
    // What must be made again: nothing when nothing changed.
    static std::vector<PixelRect> partsToRedo(const Entry& entry, const std::string& shaderName, const std::vector<float>& values,
                                  const std::vector<std::shared_ptr<Texture>>& inputs, const Texture& picture);

    std::map<std::string, CompositeShader, std::less<>> shaders_;
    std::map<std::uint64_t, Entry> entries_;
    std::uint64_t frame_ = 0;
    std::uint64_t compositions_ = 0;
    PixelRect lastRegion_;
    std::int64_t lastTexels_ = 0;
};

}  // namespace eng
