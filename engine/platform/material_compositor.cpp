/*
 * Blends a picture with a material's textures and colours on the CPU and caches the result per
 * owner. composite gathers the values and input textures, asks partsToRedo which rectangles are
 * out of date, runs the shader's compose function on those, then records the values and revisions
 * that the next call compares against. The built-in compose functions use one index for both
 * picture and output, so the two must be equal in size. endFrame advances the frame counter that
 * composite stamps into entries, so entries age only while it is called.
 */
#include "engine/platform/material_compositor.h"

#include <algorithm>

namespace eng {

namespace {

// Texel of `t` at the same relative place as (x, y) in a w × h picture.
Color32 sampleLike(const Texture& t, int x, int y, int w, int h) {
    if (t.width() == w && t.height() == h) return t.pixel(x, y);
    // Rounding down keeps the place inside the texture: for x 99 in a picture 100 wide, a texture
    // 50 wide is read at column 49.
    return t.pixel(x * t.width() / std::max(1, w), y * t.height() / std::max(1, h));
}

// Rounds to the nearest byte, then clamps: 0.5 gives 128 and 1.2 gives 255.
int byteOf(float v) { return std::clamp(static_cast<int>(v * 255.0f + 0.5f), 0, 255); }
// 0..255 onto 0..256, so that full strength multiplies and shifts back exactly.
constexpr int to256(int byte) { return byte + (byte >> 7); }

// One dirt layer, resolved once per composition into integer maths.
struct DirtLayer {
    std::shared_ptr<Texture> mask;     // none: the layer covers the whole picture
    std::shared_ptr<Texture> picture;  // none: a flat colour
    int r = 0, g = 0, b = 0;  // colour, 0..255 (a flat layer) or tint 0..256 (over a picture)
    int a = 0;                // 0..256
    int strength = 0;                  // factor, 0..256
    // Laid texel for texel over the picture: read straight from its texels.
    std::span<const Color32> maskTexels;
    // The spans own nothing; the shared pointers above keep the textures alive while the layer is
    // in use.
    std::span<const Color32> pictureTexels;
    int pictureWidth = 0, pictureHeight = 0;
};

// Active layers are first packed into an array, bottom to top, then each texel of the region is
// blended from them. It reads only the source picture and the layers, never the old output, so a
// region can be redone at will.
void composeDirt(const Material& m, const Texture& picture, Texture& out, const PixelRect& region) {
    struct Names { const char* factor; const char* mask; const char* picture; const char* color; Color fallback; };
    static const Names names[] = {
        {"_DirtyFactor", "_DirtyTexFactor", "_DirtyTex", "_DirtyColor", {0.45f, 0.32f, 0.2f, 1}},
        {"_RockFactor", "_RockTexFactor", "_RockTex", "_RockColor", {0.55f, 0.53f, 0.5f, 1}},
        {"_DustFactor", "_DustTexFactor", "_DustTex", "_DustColor", {0.82f, 0.74f, 0.58f, 1}},
    };
    const int w = picture.width(), h = picture.height();
    DirtLayer layers[3];
    int count = 0;
    for (const Names& n : names) {
        const float factor = m.getFloat(n.factor);
        // Written as a negation so that a NaN factor is skipped as well.
        if (!(factor > 0)) continue;
        DirtLayer& layer = layers[count++];
        layer.mask = m.getTexture(n.mask);
        // The span is indexed with the picture's own index, so only a mask of equal size may use
        // it. Other masks go through sampleLike for each texel.
        if (layer.mask && layer.mask->readable() && layer.mask->width() == w && layer.mask->height() == h)
            layer.maskTexels = layer.mask->texels();
        layer.picture = m.getTexture(n.picture);
        // Sizes above zero are required by the modulo operations below. A picture that fails the
        // test is dropped, and the layer becomes a flat colour.
        if (layer.picture && layer.picture->readable() && layer.picture->width() > 0 && layer.picture->height() > 0) {
            layer.pictureTexels = layer.picture->texels();
            layer.pictureWidth = layer.picture->width();
            layer.pictureHeight = layer.picture->height();
        } else {
            layer.picture.reset();
        }
        // The material's own colour wins. Without one, a layer with a picture stays untinted and a
        // flat layer takes its fallback.
        const Color c = m.hasColor(n.color) ? m.getColor(n.color) : layer.picture ? Color::white() : n.fallback;
        layer.r = byteOf(c.r), layer.g = byteOf(c.g), layer.b = byteOf(c.b), layer.a = to256(byteOf(c.a));
        // Over a picture the colour is a multiplier, so 255 must become 256: (200 * 256) >> 8
        // stays 200, while 255 would give 199. A flat colour is written as it is and stays in
        // 0..255.
        if (layer.picture) layer.r = to256(layer.r), layer.g = to256(layer.g), layer.b = to256(layer.b);
        layer.strength = std::clamp(static_cast<int>(std::min(factor, 1.0f) * 256.0f + 0.5f), 0, 256);
    }
    const std::span<const Color32> source = picture.texels();
    const std::span<Color32> target = out.editTexels(region);
    // Both spans share one index below, so nothing is written when their sizes differ.
    if (target.size() != source.size()) return;
    // Clipped to the picture; a region wholly outside it leaves the loops with nothing to do.
    const int x0 = std::max(region.x, 0), x1 = std::min(region.x + region.width, w);
    const int y0 = std::max(region.y, 0), y1 = std::min(region.y + region.height, h);
    int lookX[3] = {};
    const Color32* lookRow[3] = {};
    for (int y = y0; y < y1; ++y) {
        const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int l = 0; l < count; ++l) {
            const DirtLayer& layer = layers[l];
            lookRow[l] = layer.picture
                ? layer.pictureTexels.data() + static_cast<std::size_t>(y % layer.pictureHeight) * layer.pictureWidth
                : nullptr;
            // The repeat is anchored at the picture's left edge, not the region's, so a partial
            // redo lines up with its surroundings: x0 70 over a layer picture 32 wide starts at
            // column 6.
            lookX[l] = layer.picture ? x0 % layer.pictureWidth : 0;
        }
        for (int x = x0; x < x1; ++x) {
            const Color32 below = source[rowStart + x];
            if (below.a > 0) {  // dirt lies only on the piece
                // From the top down to the first layer that hides everything
                // under it, then blended back up from there.
                int lr[3], lg[3], lb[3], weight[3];
                int r = below.r, g = below.g, b = below.b;
                int first = 0;
                for (int l = count - 1; l >= 0; --l) {
                    const DirtLayer& layer = layers[l];
                    int maskAlpha = 256;
                    if (!layer.maskTexels.empty()) maskAlpha = to256(layer.maskTexels[rowStart + x].a);
                    else if (layer.mask) maskAlpha = to256(sampleLike(*layer.mask, x, y, w, h).a);
                    int la = layer.a;
                    lr[l] = layer.r, lg[l] = layer.g, lb[l] = layer.b;
                    if (lookRow[l]) {
                        const Color32 p = lookRow[l][lookX[l]];
                        lr[l] = (p.r * lr[l]) >> 8, lg[l] = (p.g * lg[l]) >> 8, lb[l] = (p.b * lb[l]) >> 8;
                        la = (to256(p.a) * la) >> 8;
                    }
                    // With la 256, a mask byte of 128 (129 after to256) and strength 128, this
                    // gives 129, then 64: a quarter of full weight.
                    weight[l] = (((la * maskAlpha) >> 8) * layer.strength) >> 8;  // 0..256
                    if (weight[l] == 256) {
                        r = lr[l], g = lg[l], b = lb[l];
                        // Layers below this one have no entries in lr, lg, lb and weight, so the
                        // blend must start above it. If no layer hides everything, first stays 0
                        // and the picture's own colour is the base.
                        first = l + 1;
                        break;
                    }
                }
                for (int l = first; l < count; ++l) {
                    // Moves the colour by weight/256 of the distance: from 100 towards 200 at
                    // weight 64 adds 25. The result stays between the two ends, so the casts to a
                    // byte below cannot wrap.
                    r += ((lr[l] - r) * weight[l]) >> 8;
                    g += ((lg[l] - g) * weight[l]) >> 8;
                    b += ((lb[l] - b) * weight[l]) >> 8;
                }
                target[rowStart + x] = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                        static_cast<std::uint8_t>(b), below.a};
            } else {
                target[rowStart + x] = below;
            }
            // Runs for transparent texels too, or the layer's column would fall out of step with
            // x.
            for (int l = 0; l < count; ++l)
                if (lookRow[l] && ++lookX[l] == layers[l].pictureWidth) lookX[l] = 0;
        }
    }
}

void composeColouring(const Material& m, const Texture& picture, Texture& out, const PixelRect& region) {
    const int w = picture.width(), h = picture.height();
    const auto paint = m.getTexture("_ColorTex");
    const std::span<const Color32> source = picture.texels();
    const std::span<Color32> target = out.editTexels(region);
    if (target.size() != source.size()) return;
    const int x0 = std::max(region.x, 0), x1 = std::min(region.x + region.width, w);
    const int y0 = std::max(region.y, 0), y1 = std::min(region.y + region.height, h);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
            Color32 t = source[i];
            // Without a paint texture the paint counts as transparent, and the picture is copied
            // unchanged.
            const Color32 p = paint ? sampleLike(*paint, x, y, w, h) : Color32{0, 0, 0, 0};
            // Paint alpha is a switch, not a weight: a value of 1 counts as much as 255.
            if (p.a != 0) {
                // The darker of line and paint: lines keep their own colour
                // under any paint (and over an unpainted copy, which is the
                // line picture itself), white areas take the paint. Paint
                // shows only where the picture is (a stroke past its edge is lost).
                t = {std::min(t.r, p.r), std::min(t.g, p.g), std::min(t.b, p.b), t.a};
            }
            target[i] = t;
        }
}

// Compares ownership rather than addresses. Two empty pointers match, so a slot that stays unset
// counts as unchanged.
bool sameTexture(const std::weak_ptr<const Texture>& known, const std::shared_ptr<Texture>& now) {
    return !known.owner_before(now) && !now.owner_before(known);
}

}  // namespace

MaterialCompositor::MaterialCompositor() {
    // These lists must name each parameter that composeDirt reads: a change to one left out would
    // not be noticed, and the old result would stay.
    add("dirt", {{"_DirtyFactor", "_RockFactor", "_DustFactor"},
                 {"_DirtyColor", "_RockColor", "_DustColor"},
                 {"_DirtyTexFactor", "_RockTexFactor", "_DustTexFactor", "_DirtyTex", "_RockTex", "_DustTex"},
                 composeDirt});
    add("colouring", {{}, {}, {"_ColorTex"}, composeColouring});
}

void MaterialCompositor::add(std::string shader, CompositeShader desc) { shaders_[std::move(shader)] = std::move(desc); }

bool MaterialCompositor::composites(const Material& material) const {
    return shaders_.find(material.shader()) != shaders_.end();
}

// Packs two numbers for each float and five for each colour, 21 for "dirt". The leading flag tells
// an unset parameter from one set to the value that the getter returns for it.
std::vector<float> MaterialCompositor::valuesOf(const CompositeShader& shader, const Material& m) {
    std::vector<float> values;
    values.reserve(shader.floats.size() * 2 + shader.colors.size() * 5);
    for (const auto& name : shader.floats) values.insert(values.end(), {float(m.hasFloat(name)), m.getFloat(name)});
    for (const auto& name : shader.colors) {
        const Color c = m.getColor(name);
        values.insert(values.end(), {float(m.hasColor(name)), c.r, c.g, c.b, c.a});
    }
    return values;
}

std::vector<PixelRect> MaterialCompositor::partsToRedo(const Entry& entry, const std::string& shaderName,
                                                       const std::vector<float>& values,
                                                       const std::vector<std::shared_ptr<Texture>>& inputs,
                                                       const Texture& picture) {
    const std::vector<PixelRect> whole{{0, 0, picture.width(), picture.height()}};
    // The count of inputs is checked here because the loop below indexes entry.inputs by position.
    // A NaN among the values never equals itself, so it forces a whole redo each time.
    if (!entry.result || entry.shader != shaderName || entry.values != values || entry.inputs.size() != inputs.size() ||
        entry.result->width() != picture.width() || entry.result->height() != picture.height())
        return whole;
    std::vector<PixelRect> redo;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (!sameTexture(entry.inputs[i].texture, inputs[i])) return whole;
        if (!inputs[i]) continue;
        const auto changed = inputs[i]->changedPartsSince(entry.inputs[i].revision);
        // Without a list of changes since that revision, anything may have changed.
        if (!changed) return whole;
        if (changed->empty()) continue;
        // Only textures laid texel for texel over the picture map changed rectangles directly.
        if (inputs[i]->width() != picture.width() || inputs[i]->height() != picture.height()) return whole;
        redo.insert(redo.end(), changed->begin(), changed->end());
    }
    return redo;
}

std::shared_ptr<Texture> MaterialCompositor::composite(ComponentId owner, const Material& material,
                                                       const std::shared_ptr<Texture>& picture) {
    if (!picture) return nullptr;
    const auto shader = shaders_.find(material.shader());
    if (shader == shaders_.end()) return nullptr;
    // Creates the entry on first use, so it comes after the early returns: materials that are not
    // composited leave no entry behind.
    Entry& entry = entries_[owner.value()];
    // Stamped even when nothing is redone, so that a static picture still in use does not expire.
    entry.lastUsed = frame_;

    std::vector<float> values = valuesOf(shader->second, material);
    // The picture comes first, then the shader's textures in listed order. Null ones keep their
    // place, since partsToRedo compares by position.
    std::vector<std::shared_ptr<Texture>> inputs{picture};
    for (const auto& name : shader->second.textures) inputs.push_back(material.getTexture(name));
    // Composited again whenever the material changes: the inputs are read on the CPU each time.
    hold(entry, inputs);
    const std::vector<PixelRect> redo = partsToRedo(entry, shader->first, values, inputs, *picture);
    // The result is set here, because partsToRedo returns the whole picture when there is none.
    if (redo.empty()) return entry.result;

    // A new texture starts out transparent, which is fine because the same conditions made
    // partsToRedo ask for the whole picture.
    if (!entry.result || entry.result->width() != picture->width() || entry.result->height() != picture->height())
        entry.result = std::make_shared<Texture>(picture->width(), picture->height(), Color32{}, picture->name());
    lastRegion_ = {};
    lastTexels_ = 0;
    for (const PixelRect& part : redo) {
        shader->second.compose(material, *picture, *entry.result, part);
        lastRegion_ = lastRegion_.united(part);
        // Counts each part in full, so texels where parts overlap count more than once.
        lastTexels_ += std::int64_t(part.width) * part.height;
    }
    entry.result->apply();
    entry.shader = shader->first;
    entry.values = std::move(values);
    entry.inputs.clear();
    // These revisions are the baseline for the next changedPartsSince; a null input gets 0.
    for (const auto& input : inputs) entry.inputs.push_back({input, input ? input->revision() : 0});
    ++compositions_;
    return entry.result;
}

void MaterialCompositor::endFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry last used in frame 10 survives while frame_ is at most 130 and goes at 131.
        if (frame_ - it->second.lastUsed <= 120) {
            ++it;
            continue;
        }
        letGo(it->second);  // a level's pieces leave memory with their composites
        it = entries_.erase(it);
    }
}

MaterialCompositor::~MaterialCompositor() {
    // The textures may outlive the compositor, so its holds are given back here.
    for (auto& [owner, entry] : entries_) letGo(entry);
}

void MaterialCompositor::hold(Entry& entry, const std::vector<std::shared_ptr<Texture>>& inputs) {
    std::vector<std::weak_ptr<Texture>> now;
    for (const auto& input : inputs)
        if (input) now.push_back(input);
    // Compared in order and by ownership. A texture in two slots is listed twice, so it is held
    // twice and let go twice.
    const bool same = now.size() == entry.held.size() &&
                      std::equal(now.begin(), now.end(), entry.held.begin(), [](const auto& a, const auto& b) {
                          return !a.owner_before(b) && !b.owner_before(a);
                      });
    if (same) return;
    // The new holds first, so an input in both lists is never released on the way.
    for (const auto& input : inputs)
        if (input) input->holdCpuCopy();
    letGo(entry);
    // Must follow letGo, which walks the old list and then clears it.
    entry.held = std::move(now);
}

void MaterialCompositor::letGo(Entry& entry) {
    for (const auto& held : entry.held)
        if (const auto texture = held.lock()) texture->letGoCpuCopy();
    entry.held.clear();
}

}  // namespace eng
