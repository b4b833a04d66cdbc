#pragma once
// Materials whose look depends on their parameters (the dirt layers over a
// relic piece, the painted copy of a colouring picture) are composited on the
// CPU into a texture of their own. The result is kept per material and made
// again only when a parameter it reads, or a texel of a texture it reads,
// has changed. Materials with the default shader draw their sprite as it is.
//
// Shaders known here:
//   "dirt"       the picture with up to three dirt layers over it, bottom to
//                top "_DirtyFactor", "_RockFactor", "_DustFactor"; each layer
//                shows while its factor is above 0 and only where its mask
//                ("_DirtyTexFactor", "_RockTexFactor", "_DustTexFactor") is not
//                transparent; layer colours "_DirtyColor", "_RockColor", "_DustColor".
//   "colouring"  the line picture multiplied over the painted texture "_ColorTex".
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/material.h"
#include "engine/core/texture.h"

namespace eng {

struct CompositeShader {
    std::vector<std::string> floats, colors, textures;  // the parameters it reads
    // Writes the composite of `picture` under `material` into `out` (sized like the picture).
    std::function<void(const Material& material, const Texture& picture, Texture& out)> compose;
};

class MaterialCompositor {
public:
    MaterialCompositor();

    // Adds or replaces a shader.
    void add(std::string shader, CompositeShader desc);
    bool composites(const Material& material) const;

    // The composite for this material over `picture`, kept per `owner` (the
    // drawing component's id); null when the material draws the picture as it is.
    std::shared_ptr<Texture> composite(std::uint64_t owner, const Material& material,
                                       const std::shared_ptr<Texture>& picture);
    // Forgets composites that have not been drawn for a while.
    void endFrame();

    std::uint64_t compositions() const { return compositions_; }

private:
    struct Entry {
        std::vector<double> signature;
        std::uint64_t lastUsed = 0;
        std::shared_ptr<Texture> result;
    };
    std::vector<double> signatureOf(const CompositeShader& shader, const Material& material, const Texture& picture) const;

    std::map<std::string, CompositeShader, std::less<>> shaders_;
    std::map<std::uint64_t, Entry> entries_;
    std::uint64_t frame_ = 0;
    std::uint64_t compositions_ = 0;
};

}  // namespace eng
