#include "engine/platform/material_compositor.h"

#include <algorithm>

namespace eng {

namespace {

// Texel of `t` at the same relative place as (x, y) in a w × h picture.
Color32 sampleLike(const Texture& t, int x, int y, int w, int h) {
    if (t.width() == w && t.height() == h) return t.pixel(x, y);
    return t.pixel(x * t.width() / std::max(1, w), y * t.height() / std::max(1, h));
}

int byteOf(float v) { return std::clamp(static_cast<int>(v * 255.0f + 0.5f), 0, 255); }

// One dirt layer, resolved once per composition into integer maths.
struct DirtLayer {
    const Texture* mask = nullptr;     // none: the layer covers the whole picture
    const Texture* picture = nullptr;  // none: a flat colour
    int r = 0, g = 0, b = 0, a = 0;    // tint, 0..255
    int strength = 0;                  // factor, 0..256

    Color32 look(int x, int y) const {
        if (!picture || picture->width() <= 0 || picture->height() <= 0)
            return {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a)};
        const Color32 p = picture->pixel(x % picture->width(), y % picture->height());
        return {std::uint8_t(p.r * r / 255), std::uint8_t(p.g * g / 255), std::uint8_t(p.b * b / 255),
                std::uint8_t(p.a * a / 255)};
    }
};

void composeDirt(const Material& m, const Texture& picture, Texture& out, const PixelRect& region) {
    struct Names { const char* factor; const char* mask; const char* picture; const char* color; Color fallback; };
    static const Names names[] = {
        {"_DirtyFactor", "_DirtyTexFactor", "_DirtyTex", "_DirtyColor", {0.45f, 0.32f, 0.2f, 1}},
        {"_RockFactor", "_RockTexFactor", "_RockTex", "_RockColor", {0.55f, 0.53f, 0.5f, 1}},
        {"_DustFactor", "_DustTexFactor", "_DustTex", "_DustColor", {0.82f, 0.74f, 0.58f, 1}},
    };
    // Textures are held for the whole composition.
    std::shared_ptr<Texture> held[6];
    DirtLayer layers[3];
    int count = 0;
    for (const Names& n : names) {
        const float factor = m.getFloat(n.factor);
        if (!(factor > 0)) continue;
        DirtLayer& layer = layers[count];
        held[count * 2] = m.getTexture(n.mask);
        held[count * 2 + 1] = m.getTexture(n.picture);
        layer.mask = held[count * 2].get();
        layer.picture = held[count * 2 + 1].get();
        const Color c = m.hasColor(n.color) ? m.getColor(n.color) : layer.picture ? Color::white() : n.fallback;
        layer.r = byteOf(c.r), layer.g = byteOf(c.g), layer.b = byteOf(c.b), layer.a = byteOf(c.a);
        layer.strength = std::clamp(static_cast<int>(std::min(factor, 1.0f) * 256.0f + 0.5f), 0, 256);
        ++count;
    }
    const int w = picture.width(), h = picture.height();
    const std::span<const Color32> source = picture.texels();
    const std::span<Color32> target = out.editTexels(region);
    if (target.size() != source.size()) return;
    const int x0 = std::max(region.x, 0), x1 = std::min(region.x + region.width, w);
    const int y0 = std::max(region.y, 0), y1 = std::min(region.y + region.height, h);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
            Color32 t = source[i];
            if (t.a > 0)
                for (int l = 0; l < count; ++l) {
                    const DirtLayer& layer = layers[l];
                    const int maskAlpha = layer.mask ? sampleLike(*layer.mask, x, y, w, h).a : 255;
                    if (maskAlpha == 0) continue;
                    const Color32 look = layer.look(x, y);
                    const int weight = look.a * maskAlpha / 255 * layer.strength / 256;  // 0..255
                    t.r = std::uint8_t(t.r + (look.r - t.r) * weight / 255);
                    t.g = std::uint8_t(t.g + (look.g - t.g) * weight / 255);
                    t.b = std::uint8_t(t.b + (look.b - t.b) * weight / 255);
                }
            target[i] = t;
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
            const Color32 p = paint ? sampleLike(*paint, x, y, w, h) : Color32{0, 0, 0, 0};
            if (p.a != 0) {
                // Lines stay dark, white areas take the paint.
                const Color line = t.toColor();
                const Color paper = line.withAlpha(1) * p.toColor();
                t = Color{paper.r, paper.g, paper.b, std::max(line.a, p.a / 255.0f)}.toColor32();
            }
            target[i] = t;
        }
}

bool sameTexture(const std::weak_ptr<const Texture>& known, const std::shared_ptr<Texture>& now) {
    return !known.owner_before(now) && !now.owner_before(known);
}

}  // namespace

MaterialCompositor::MaterialCompositor() {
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

PixelRect MaterialCompositor::regionToRedo(const Entry& entry, const std::string& shaderName,
                                           const std::vector<float>& values,
                                           const std::vector<std::shared_ptr<Texture>>& inputs, const Texture& picture) {
    const PixelRect whole{0, 0, picture.width(), picture.height()};
    if (!entry.result || entry.shader != shaderName || entry.values != values || entry.inputs.size() != inputs.size() ||
        entry.result->width() != picture.width() || entry.result->height() != picture.height())
        return whole;
    PixelRect redo;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (!sameTexture(entry.inputs[i].texture, inputs[i])) return whole;
        if (!inputs[i]) continue;
        const std::optional<PixelRect> changed = inputs[i]->changedSince(entry.inputs[i].revision);
        if (!changed) return whole;
        if (changed->empty()) continue;
        // Only textures laid texel for texel over the picture map a changed rectangle directly.
        if (inputs[i]->width() != picture.width() || inputs[i]->height() != picture.height()) return whole;
        redo = redo.united(*changed);
    }
    return redo;
}

std::shared_ptr<Texture> MaterialCompositor::composite(ComponentId owner, const Material& material,
                                                       const std::shared_ptr<Texture>& picture) {
    if (!picture) return nullptr;
    const auto shader = shaders_.find(material.shader());
    if (shader == shaders_.end()) return nullptr;
    Entry& entry = entries_[owner.value()];
    entry.lastUsed = frame_;

    std::vector<float> values = valuesOf(shader->second, material);
    std::vector<std::shared_ptr<Texture>> inputs{picture};
    for (const auto& name : shader->second.textures) inputs.push_back(material.getTexture(name));
    const PixelRect redo = regionToRedo(entry, shader->first, values, inputs, *picture);
    if (redo.empty()) return entry.result;

    if (!entry.result || entry.result->width() != picture->width() || entry.result->height() != picture->height())
        entry.result = std::make_shared<Texture>(picture->width(), picture->height(), Color32{}, picture->name());
    shader->second.compose(material, *picture, *entry.result, redo);
    entry.result->apply();
    entry.shader = shader->first;
    entry.values = std::move(values);
    entry.inputs.clear();
    for (const auto& input : inputs) entry.inputs.push_back({input, input ? input->revision() : 0});
    lastRegion_ = redo;
    ++compositions_;
    return entry.result;
}

void MaterialCompositor::endFrame() {
    ++frame_;
    std::erase_if(entries_, [this](const auto& kv) { return frame_ - kv.second.lastUsed > 120; });
}

}  // namespace eng
