#include "engine/platform/material_compositor.h"

#include <algorithm>

namespace eng {

namespace {

// Texel of `t` at the same relative place as (x, y) in a w × h picture.
Color32 sampleLike(const Texture& t, int x, int y, int w, int h) {
    if (t.width() == w && t.height() == h) return t.pixel(x, y);
    return t.pixel(x * t.width() / std::max(1, w), y * t.height() / std::max(1, h));
}

Color32 over(Color32 below, Color layer, float alpha) {
    const Color b = below.toColor();
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    return Color{b.r + (layer.r - b.r) * a, b.g + (layer.g - b.g) * a, b.b + (layer.b - b.b) * a, b.a}.toColor32();
}

void composeDirt(const Material& m, const Texture& picture, Texture& out) {
    struct Layer { const char* factor; const char* mask; const char* color; Color fallback; };
    static const Layer layers[] = {
        {"_DirtyFactor", "_DirtyTexFactor", "_DirtyColor", {0.45f, 0.32f, 0.2f, 1}},
        {"_RockFactor", "_RockTexFactor", "_RockColor", {0.55f, 0.53f, 0.5f, 1}},
        {"_DustFactor", "_DustTexFactor", "_DustColor", {0.82f, 0.74f, 0.58f, 1}},
    };
    const int w = picture.width(), h = picture.height();
    std::vector<Color32> texels(picture.texels().begin(), picture.texels().end());
    for (const Layer& layer : layers) {
        const float factor = m.getFloat(layer.factor);
        const auto mask = m.getTexture(layer.mask);
        if (!(factor > 0) || !mask) continue;
        const Color color = m.hasColor(layer.color) ? m.getColor(layer.color) : layer.fallback;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color32& t = texels[static_cast<std::size_t>(y) * w + x];
                const std::uint8_t maskAlpha = sampleLike(*mask, x, y, w, h).a;
                if (maskAlpha > 0 && t.a > 0) t = over(t, color, maskAlpha / 255.0f * std::min(factor, 1.0f));
            }
    }
    out.assign(w, h, std::move(texels));
}

void composeColouring(const Material& m, const Texture& picture, Texture& out) {
    const int w = picture.width(), h = picture.height();
    std::vector<Color32> texels(picture.texels().begin(), picture.texels().end());
    if (const auto paint = m.getTexture("_ColorTex")) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color32& t = texels[static_cast<std::size_t>(y) * w + x];
                const Color32 p = sampleLike(*paint, x, y, w, h);
                if (p.a == 0) continue;
                // Lines stay dark, white areas take the paint.
                const Color line = t.toColor();
                const Color paper = line.withAlpha(1) * p.toColor();
                t = Color{paper.r, paper.g, paper.b, std::max(line.a, p.a / 255.0f)}.toColor32();
            }
    }
    out.assign(w, h, std::move(texels));
}

}  // namespace

MaterialCompositor::MaterialCompositor() {
    add("dirt", {{"_DirtyFactor", "_RockFactor", "_DustFactor"},
                 {"_DirtyColor", "_RockColor", "_DustColor"},
                 {"_DirtyTexFactor", "_RockTexFactor", "_DustTexFactor"},
                 composeDirt});
    add("colouring", {{}, {}, {"_ColorTex"}, composeColouring});
}

void MaterialCompositor::add(std::string shader, CompositeShader desc) { shaders_[std::move(shader)] = std::move(desc); }

bool MaterialCompositor::composites(const Material& material) const {
    return shaders_.find(material.shader()) != shaders_.end();
}

std::vector<double> MaterialCompositor::signatureOf(const CompositeShader& shader, const Material& m,
                                                    const Texture& picture) const {
    std::vector<double> s{static_cast<double>(reinterpret_cast<std::uintptr_t>(&m)),
                          static_cast<double>(reinterpret_cast<std::uintptr_t>(&picture)),
                          static_cast<double>(picture.revision()), double(picture.width()), double(picture.height())};
    for (const auto& name : shader.floats) s.push_back(m.hasFloat(name) ? m.getFloat(name) : -1e30);
    for (const auto& name : shader.colors) {
        const Color c = m.getColor(name);
        s.insert(s.end(), {double(m.hasColor(name)), c.r, c.g, c.b, c.a});
    }
    for (const auto& name : shader.textures) {
        const auto t = m.getTexture(name);
        s.push_back(static_cast<double>(reinterpret_cast<std::uintptr_t>(t.get())));
        s.push_back(t ? static_cast<double>(t->revision()) : -1.0);
    }
    return s;
}

std::shared_ptr<Texture> MaterialCompositor::composite(std::uint64_t owner, const Material& material,
                                                       const std::shared_ptr<Texture>& picture) {
    if (!picture) return nullptr;
    const auto shader = shaders_.find(material.shader());
    if (shader == shaders_.end()) return nullptr;
    Entry& entry = entries_[owner];
    entry.lastUsed = frame_;
    std::vector<double> signature = signatureOf(shader->second, material, *picture);
    if (entry.result && signature == entry.signature) return entry.result;
    if (!entry.result) entry.result = std::make_shared<Texture>(picture->width(), picture->height(), Color32{}, picture->name());
    shader->second.compose(material, *picture, *entry.result);
    entry.result->apply();
    entry.signature = std::move(signature);
    ++compositions_;
    return entry.result;
}

void MaterialCompositor::endFrame() {
    ++frame_;
    std::erase_if(entries_, [this](const auto& kv) { return frame_ - kv.second.lastUsed > 120; });
}

}  // namespace eng
