#include "engine/platform/scene_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <span>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/screen_space.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/io/scene_assets.h"
#include "engine/particles/particle_system.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace eng {

namespace {

constexpr std::array<Vec2, 4> kTextUv{{{0, 1}, {0, 0}, {1, 0}, {1, 1}}};  // surfaces run top-down

// Engine textures are stored bottom row first (see gpu_textures.cpp), so v grows upwards.
std::array<Vec2, 4> uvOf(const Rect& r) {
    return {{{r.min.x, r.min.y}, {r.min.x, r.max().y}, {r.max().x, r.max().y}, {r.max().x, r.min.y}}};
}

std::shared_ptr<Texture> makeDot() {
    constexpr int kSize = 32;
    auto dot = std::make_shared<Texture>(kSize, kSize, Color32{255, 255, 255, 0}, "particle dot");
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp((1.0f - d) * 2.5f, 0.0f, 1.0f);
            dot->setPixel(x, y, {255, 255, 255, detail::toByte(a)});
        }
    dot->apply();
    return dot;
}

LineAlign lineAlignOf(TextAlignment a) {
    switch (a) {
        case TextAlignment::UpperLeft: case TextAlignment::MiddleLeft: case TextAlignment::LowerLeft: return LineAlign::Left;
        case TextAlignment::UpperRight: case TextAlignment::MiddleRight: case TextAlignment::LowerRight: return LineAlign::Right;
        default: return LineAlign::Center;
    }
}

// 0 bottom, 0.5 middle, 1 top.
float verticalOf(TextAlignment a) {
    switch (a) {
        case TextAlignment::UpperLeft: case TextAlignment::UpperCenter: case TextAlignment::UpperRight: return 1;
        case TextAlignment::LowerLeft: case TextAlignment::LowerCenter: case TextAlignment::LowerRight: return 0;
        default: return 0.5f;
    }
}

float horizontalOf(LineAlign a) { return a == LineAlign::Left ? 0 : a == LineAlign::Right ? 1 : 0.5f; }

// A text quad that stands upright at its texture's own size is moved onto
// whole pixels, so each glyph row and column lands on exactly one screen row
// and column (at half-pixel offsets sampling would double some and drop
// others). Rotated or scaled text keeps its place and is sampled smoothly.
std::array<Vec2, 4> snappedToPixels(const std::array<Vec2, 4>& q, int width, int height) {
    constexpr float kTolerance = 0.01f;
    const Vec2 side = q[3] - q[0], up = q[1] - q[0];  // target y runs downwards
    const bool upright = std::abs(side.y) < kTolerance && std::abs(up.x) < kTolerance;
    if (!upright || std::abs(side.x - float(width)) > kTolerance || std::abs(-up.y - float(height)) > kTolerance) return q;
    const float left = std::round(q[1].x), top = std::round(q[1].y);
    const float right = left + float(width), bottom = top + float(height);
    return {{{left, bottom}, {left, top}, {right, top}, {right, bottom}}};
}

// Whether any of the quad can reach the target: a quad wholly past one of
// its edges covers no pixel, so its picture need not even be decoded. A
// pixel is covered when its centre is inside, so a quad that only touches an
// edge (give or take rounding: the map's next landscape ends up a hair
// inside) covers none either; a quarter pixel stays clear of the
// rasteriser's own rounding.
bool reachesTarget(const std::array<Vec2, 4>& q, Vec2 target) {
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (const Vec2& p : q) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // NaN corners compare false everywhere and are drawn (and show nothing) as before.
    constexpr float kClear = 0.25f;
    return !(x1 <= kClear || y1 <= kClear || x0 >= target.x - kClear || y0 >= target.y - kClear);
}

// The quad is an upright rectangle over the whole target (within a hundredth
// of a pixel).
bool coversTarget(const std::array<Vec2, 4>& q, Vec2 target) {
    constexpr float kSlack = 0.01f;
    const bool upright = std::abs(q[0].x - q[1].x) <= kSlack && std::abs(q[2].x - q[3].x) <= kSlack &&
                         std::abs(q[0].y - q[3].y) <= kSlack && std::abs(q[1].y - q[2].y) <= kSlack;
    const float x0 = std::min(q[0].x, q[2].x), x1 = std::max(q[0].x, q[2].x);
    const float y0 = std::min(q[0].y, q[1].y), y1 = std::max(q[0].y, q[1].y);
    return upright && x0 <= kSlack && y0 <= kSlack && x1 >= target.x - kSlack && y1 >= target.y - kSlack;
}

// Screen pixels per texel of `picture` for an image drawn at `corners`, the larger way.
float shownScale(const Image& image, const std::optional<Image::Slices>& slices, const std::array<Vec2, 4>& corners,
                 const Texture& picture) {
    // How many screen pixels each of the picture's texels covers, the larger
    // way (a sliced image's stretched parts only repeat its edge texels: its
    // corners tell).
    const Rect r = image.drawRect();
    const float across = (corners[3] - corners[0]).length(), up = (corners[1] - corners[0]).length();
    if (slices)
        return slices->texelsToLocal * std::max(r.size.x > 0 ? across / r.size.x : 0.0f, r.size.y > 0 ? up / r.size.y : 0.0f);
    const Rect texels = image.sprite->pixelRect();
    const Rect uv = image.drawUvRect();
    const float shownW = texels.size.x * uv.size.x > 0 ? across / (float(picture.width()) * uv.size.x) : 1.0f;
    const float shownH = texels.size.y * uv.size.y > 0 ? up / (float(picture.height()) * uv.size.y) : 1.0f;
    return std::max(shownW, shownH);
}

Color tintOf(const Image& image) {
    const Color c = image.drawColor();
    const Material* m = image.renderMaterial();
    if (!m || !m->hasColor("_Color")) return c;
    // A material colour ("_Color") takes over the tint; the image still fades it.
    const Color mc = m->getColor("_Color");
    return {mc.r, mc.g, mc.b, mc.a * c.a};
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), textures_(renderer), texts_(renderer, std::move(fontFile)), dot_(makeDot()) {}

SceneRenderer::~SceneRenderer() { dropLayer(); }

bool SceneRenderer::draw(World& world) {
    const auto started = std::chrono::steady_clock::now();
    stats_ = {};
    const ScreenSize screen = world.screenSize();
    screenSize_ = {float(std::max(1, screen.width)), float(std::max(1, screen.height))};
    int w = 1, h = 1;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    targetSize_ = {float(std::max(1, w)), float(std::max(1, h))};

    // The frame is built first and sent only if it differs from the last one sent.
    usedBatches_ = 0;
    const std::uint64_t uploadsBefore = textures_.stats().fullUploads + textures_.stats().regionUploads + texts_.renders();
    const auto items = collectRenderOrder(world);
    const std::span<const RenderItem> shown = std::span<const RenderItem>(items).subspan(firstVisible(items));
    stats_.hidden = static_cast<int>(items.size() - shown.size());
    prepareTextures(shown);
    for (const RenderItem& item : shown) drawItem(item);
    flush();
    const std::uint64_t uploads =
        textures_.stats().fullUploads + textures_.stats().regionUploads + texts_.renders() - uploadsBefore;
    const std::uint64_t signature = frameSignature(w, h);
    const bool unchanged = skipUnchanged_ && !mustDraw_ && uploads == 0 && signature == lastSignature_;
    stats_.buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!unchanged) submit(w, h, uploads > 0);
    lastSignature_ = signature;
    mustDraw_ = false;
    textures_.sweep();
    texts_.endFrame();
    compositor_.endFrame();
    return !unchanged;
}

std::uint64_t SceneRenderer::frameSignature(int width, int height) const {
    // FNV-1a over everything that reaches the target: its size, the clear colour and each batch.
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    mix(&width, sizeof width);
    mix(&height, sizeof height);
    const Color32 clear = clearColor.toColor32();
    mix(&clear, sizeof clear);
    for (std::size_t b = 0; b < usedBatches_; ++b) {
        const PendingBatch& batch = batches_[b];
        mix(&batch.texture, sizeof batch.texture);
        mix(&batch.opaque, sizeof batch.opaque);
        mix(batch.vertices.data(), batch.vertices.size() * sizeof(SDL_Vertex));
    }
    return hash;
}

void SceneRenderer::submit(int width, int height, bool uploaded) {
    measureBatches();
    const bool probed = finishProbe();
    const std::optional<SDL_Rect> part = partToRedraw(width, height, uploaded);
    if (part) {
        dropLayer();
        redrawPart(*part);
    } else {
        const std::size_t fromLayer = updateLayer(width, height, uploaded);
        const Color32 clear = clearColor.toColor32();
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer_);
        if (fromLayer > 0) {
            SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
            stats_.batches += static_cast<int>(fromLayer);
        }
        sendBatches(fromLayer, usedBatches_);
        probeRepair_ = false;
        if (!probed && wantsPartialRedraws(width, height, uploaded) && previousFrame_ == PreviousFrame::Unknown)
            startProbe();
    }
    lastBatchHashes_.swap(batchHashes_);
    lastBatchBoxes_.swap(batchBoxes_);
    sentWidth_ = width;
    sentHeight_ = height;
}

void SceneRenderer::sendBatch(std::size_t b) {
    PendingBatch& batch = batches_[b];
    const SDL_BlendMode blend = batch.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (batch.texture) SDL_SetTextureBlendMode(batch.texture, blend);
    else SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_RenderGeometry(renderer_, batch.texture, batch.vertices.data(), static_cast<int>(batch.vertices.size()),
                       batch.indices.data(), static_cast<int>(batch.indices.size()));
    ++stats_.batches;
    if (recorder_) recorder_->push_back({batch.texture, batch.vertices, batch.indices});
}

void SceneRenderer::sendBatches(std::size_t from, std::size_t to) {
    for (std::size_t b = from; b < to; ++b) sendBatch(b);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SceneRenderer::measureBatches() {
    batchHashes_.resize(usedBatches_);
    batchBoxes_.resize(usedBatches_);
    for (std::size_t b = 0; b < usedBatches_; ++b) {
        std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
        auto mix = [&hash](const void* data, std::size_t size) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
        };
        const PendingBatch& batch = batches_[b];
        mix(&batch.texture, sizeof batch.texture);
        mix(&batch.opaque, sizeof batch.opaque);
        mix(batch.vertices.data(), batch.vertices.size() * sizeof(SDL_Vertex));
        mix(batch.indices.data(), batch.indices.size() * sizeof(int));
        batchHashes_[b] = hash;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (std::size_t v = 0; v < batch.vertices.size(); ++v) {
            const SDL_FPoint p = batch.vertices[v].position;
            x0 = v ? std::min(x0, p.x) : p.x;
            y0 = v ? std::min(y0, p.y) : p.y;
            x1 = v ? std::max(x1, p.x) : p.x;
            y1 = v ? std::max(y1, p.y) : p.y;
        }
        // Sampling and edge smoothing reach a little past the corners.
        const int left = static_cast<int>(std::floor(x0)) - kPartMargin, top = static_cast<int>(std::floor(y0)) - kPartMargin;
        batchBoxes_[b] = {left, top, static_cast<int>(std::ceil(x1)) + kPartMargin - left,
                          static_cast<int>(std::ceil(y1)) + kPartMargin - top};
    }
}

bool SceneRenderer::wantsPartialRedraws(int width, int height, bool uploaded) const {
    // Counted and scripted runs and recordings draw everything; so does a
    // frame whose textures changed (new texels may lie anywhere they are
    // drawn), after a lost target, or at a new size.
    return skipUnchanged_ && !recorder_ && !uploaded && !mustDraw_ && width == sentWidth_ && height == sentHeight_;
}

std::optional<SDL_Rect> SceneRenderer::partToRedraw(int width, int height, bool uploaded) const {
    if (previousFrame_ != PreviousFrame::Kept || !wantsPartialRedraws(width, height, uploaded)) return std::nullopt;
    if (batchHashes_.size() != lastBatchHashes_.size()) return std::nullopt;
    SDL_Rect part{0, 0, 0, 0};
    auto add = [&part](const SDL_Rect& r) {
        if (SDL_RectEmpty(&part)) part = r;
        else SDL_UnionRect(&part, &r, &part);
    };
    for (std::size_t b = 0; b < batchHashes_.size(); ++b)
        if (batchHashes_[b] != lastBatchHashes_[b]) {
            add(batchBoxes_[b]);
            add(lastBatchBoxes_[b]);
        }
    if (probeRepair_) add(SDL_Rect{0, 0, 1, 1});
    const SDL_Rect target{0, 0, width, height};
    if (!SDL_IntersectRect(&part, &target, &part)) return std::nullopt;  // no batch changed: the clear colour did
    // Past half the target, drawing everything costs about as much.
    if (std::int64_t(part.w) * part.h * 2 > std::int64_t(width) * height) return std::nullopt;
    return part;
}

void SceneRenderer::redrawPart(const SDL_Rect& part) {
    SDL_RenderSetClipRect(renderer_, &part);
    const Color32 clear = clearColor.toColor32();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderFillRect(renderer_, &part);
    for (std::size_t b = 0; b < usedBatches_; ++b)
        if (SDL_HasIntersection(&batchBoxes_[b], &part)) sendBatch(b);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer_, nullptr);
    probeRepair_ = false;
    ++partialFrames_;
}

namespace {

std::optional<Color32> readCorner(SDL_Renderer* renderer) {
    Color32 c{};
    const SDL_Rect corner{0, 0, 1, 1};
    if (SDL_RenderReadPixels(renderer, &corner, SDL_PIXELFORMAT_RGBA32, &c, 4) != 0) return std::nullopt;
    return c;
}

}  // namespace

void SceneRenderer::startProbe() {
    // Whether a presented frame is still in the buffer when the next one is
    // drawn depends on the driver: find out once. The frame's corner pixel
    // gets its lowest red bit flipped (no one can see it); if the next frame
    // finds it so, frames survive and only their changed parts are drawn.
    const auto corner = readCorner(renderer_);
    if (!corner) {
        previousFrame_ = PreviousFrame::Lost;
        return;
    }
    probeMark_ = *corner;
    probeMark_.r ^= 1;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, probeMark_.r, probeMark_.g, probeMark_.b, probeMark_.a);
    const SDL_Rect pixel{0, 0, 1, 1};
    SDL_RenderFillRect(renderer_, &pixel);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    previousFrame_ = PreviousFrame::Probing;
}

bool SceneRenderer::finishProbe() {
    if (previousFrame_ != PreviousFrame::Probing) return false;
    const auto corner = readCorner(renderer_);
    const bool kept = corner && corner->r == probeMark_.r && corner->g == probeMark_.g && corner->b == probeMark_.b;
    previousFrame_ = kept ? PreviousFrame::Kept : PreviousFrame::Lost;
    probeRepair_ = kept;
    log::info("render", kept ? "presented frames stay in the buffer: only changed parts are drawn again"
                             : "presented frames do not stay in the buffer: every frame is drawn whole");
    return true;
}

void SceneRenderer::dropLayer() {
    if (layer_) SDL_DestroyTexture(layer_);
    layer_ = nullptr;
    layerBatches_ = 0;
}

std::size_t SceneRenderer::updateLayer(int width, int height, bool uploaded) {
    std::size_t common = 0;
    while (common < batchHashes_.size() && common < lastBatchHashes_.size() &&
           batchHashes_[common] == lastBatchHashes_[common])
        ++common;
    const std::size_t lastCommon = std::exchange(lastCommon_, common);
    // Counted and scripted runs, recordings and frames whose textures changed
    // (a texel upload may sit under the layer) draw every batch; so does a
    // frame after the target was lost.
    if (!skipUnchanged_ || recorder_ || uploaded || mustDraw_ || width != layerWidth_ || height != layerHeight_) {
        dropLayer();
        layerWidth_ = width;
        layerHeight_ = height;
        if (!skipUnchanged_ || recorder_ || uploaded || mustDraw_) return 0;
    }
    if (layerBatches_ > 0 && layerBatches_ <= common) return layerBatches_;  // still what the frame starts with
    dropLayer();
    // A prefix shared by three frames in a row (and something after it that
    // changes) is worth drawing once.
    if (common == 0 || common == usedBatches_ || common != lastCommon) return 0;
    layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!layer_ || SDL_SetRenderTarget(renderer_, layer_) != 0) {
        dropLayer();
        return 0;
    }
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(layer_, SDL_ScaleModeNearest);  // copied pixel for pixel
    const Color32 clear = clearColor.toColor32();
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
    const int batchesBefore = stats_.batches;
    sendBatches(0, common);
    stats_.batches = batchesBefore;
    SDL_SetRenderTarget(renderer_, nullptr);
    layerBatches_ = common;
    return layerBatches_;
}

std::size_t SceneRenderer::firstVisible(const std::vector<RenderItem>& items) const {
    // The last opaque picture over the whole target hides everything drawn
    // before it (a screen left open under the next one): those are neither
    // drawn nor decoded. Its opacity is known once it has decoded, so the
    // first frame it shows still draws what lies under it.
    for (std::size_t i = items.size(); i-- > 0;) {
        const RenderItem& item = items[i];
        if (item.kind != RenderItem::Kind::Graphic) continue;
        const auto* image = dynamic_cast<const Image*>(item.component);
        if (!image || !image->sprite || !image->sprite->texture() || image->renderMaterial()) continue;
        const Texture& picture = *image->sprite->texture();
        if (!picture.opaque() || picture.width() <= 0 || tintOf(*image).a < 1) continue;
        const Rect r = image->drawRect();
        if (coversTarget(localQuadToTarget(image->transform(), item.camera, r.min, r.max()), targetSize_)) return i;
    }
    return 0;
}

void SceneRenderer::prepareTextures(std::span<const RenderItem> items) {
    std::vector<GpuTextures::Announced>& pictures = aheadScratch_;
    pictures.clear();
    for (const RenderItem& item : items) {
        if (item.kind != RenderItem::Kind::Graphic) continue;
        auto* image = dynamic_cast<Image*>(item.component);
        if (!image || !image->sprite || !image->sprite->texture() || tintOf(*image).a <= 0) continue;
        const Rect r = image->drawRect();
        const Quad corners = localQuadToTarget(image->transform(), item.camera, r.min, r.max());
        if (!reachesTarget(corners, targetSize_)) continue;
        const std::shared_ptr<Texture>& picture = image->sprite->texture();
        pictures.push_back({picture, shownScale(*image, image->slices(), corners, *picture)});
    }
    if (!pictures.empty()) textures_.prepare(pictures);
}

void SceneRenderer::drawItem(const RenderItem& item) {
    switch (item.kind) {
        case RenderItem::Kind::Graphic:
            if (auto* image = dynamic_cast<Image*>(item.component)) drawImage(*image, item.camera);
            else if (auto* text = dynamic_cast<Text*>(item.component)) drawText(*text, item.camera);
            break;
        case RenderItem::Kind::Particles: drawParticles(static_cast<ParticleSystem&>(*item.component), item.camera); break;
        case RenderItem::Kind::Skeleton: drawSkeleton(static_cast<SkeletonComponent&>(*item.component), item.camera); break;
    }
}

Vec2 SceneRenderer::toTarget(const Camera* camera, Vec3 world) const {
    const Vec2 s = worldToScreenPoint(camera, world);
    return {s.x * targetSize_.x / screenSize_.x, targetSize_.y - s.y * targetSize_.y / screenSize_.y};
}

SceneRenderer::Quad SceneRenderer::localQuadToTarget(const Transform& transform, const Camera* camera, Vec2 min,
                                                     Vec2 max) const {
    const Mat4 m = transform.localToWorld();
    auto at = [&](float x, float y) { return toTarget(camera, m.transformPoint(Vec3{x, y, 0})); };
    return {at(min.x, min.y), at(min.x, max.y), at(max.x, max.y), at(max.x, min.y)};
}

void SceneRenderer::drawImage(Image& image, const Camera* camera) {
    const Color tint = tintOf(image);
    if (tint.a <= 0) return;
    const Rect r = image.drawRect();
    const Quad corners = localQuadToTarget(image.transform(), camera, r.min, r.max());
    if (!reachesTarget(corners, targetSize_)) {
        ++stats_.culled;
        return;
    }
    if (!image.sprite || !image.sprite->texture()) {
        addQuad(nullptr, corners, {}, tint, tint.a >= 1);
        return;
    }
    std::shared_ptr<Texture> picture = image.sprite->texture();
    if (const Material* m = image.renderMaterial())
        if (auto composite = compositor_.composite(image.id(), *m, picture)) picture = std::move(composite);
    const std::optional<Image::Slices> slices = image.slices();
    // Announced (see prepareTextures) unless a material's composite stands in for it.
    SDL_Texture* gpu = textures_.get(picture, shownScale(image, slices, corners, *picture), picture == image.sprite->texture());
    if (!gpu) return;  // an empty or unusable picture shows nothing, not a plain box
    // Opaque pictures at full alpha (backdrops) skip blending: the fill is the renderer's main cost.
    const bool opaque = tint.a >= 1 && picture->opaque();
    if (!slices) {
        addQuad(gpu, corners, uvOf(image.drawUvRect()), tint, opaque);
        return;
    }
    for (std::size_t j = 0; j < 3; ++j)
        for (std::size_t i = 0; i < 3; ++i) {
            const Vec2 min{slices->x[i], slices->y[j]}, max{slices->x[i + 1], slices->y[j + 1]};
            if (!(max.x > min.x) || !(max.y > min.y)) continue;  // corners that meet leave no edge between them
            const Rect uv{{slices->u[i], slices->v[j]}, {slices->u[i + 1] - slices->u[i], slices->v[j + 1] - slices->v[j]}};
            addQuad(gpu, localQuadToTarget(image.transform(), camera, min, max), uvOf(uv), tint, opaque);
        }
}

void SceneRenderer::drawText(Text& text, const Camera* camera) {
    const Color tint = text.drawColor();
    if (tint.a <= 0 || text.text.empty()) return;
    const Rect r = text.transform().rect();
    // Pixels per local unit, measured along the rectangle's height (or width).
    const Quad box = localQuadToTarget(text.transform(), camera, r.min, r.max());
    const Vec2 up = box[1] - box[0], side = box[3] - box[0];
    const float pxPerUnit = r.size.y > 0 ? up.length() / r.size.y : r.size.x > 0 ? side.length() / r.size.x : 0;
    if (!(pxPerUnit > 0)) return;
    const int pixelSize = std::clamp(static_cast<int>(std::lround(float(text.fontSize) * pxPerUnit)), 1, 512);
    const LineAlign align = lineAlignOf(text.alignment);
    const int wrap = static_cast<int>(std::lround(r.size.x * pxPerUnit));
    const RenderedText* rendered = texts_.get(text.text, pixelSize, std::max(0, wrap), align);
    if (!rendered) return;
    const Vec2 size{float(rendered->width) / pxPerUnit, float(rendered->height) / pxPerUnit};
    const Vec2 min{r.min.x + (r.size.x - size.x) * horizontalOf(align), r.min.y + (r.size.y - size.y) * verticalOf(text.alignment)};
    const Quad placed = localQuadToTarget(text.transform(), camera, min, min + size);
    addQuad(rendered->texture, snappedToPixels(placed, rendered->width, rendered->height), kTextUv, tint);
}

void SceneRenderer::drawParticles(ParticleSystem& system, const Camera* camera) {
    const auto particles = system.particles();
    if (particles.empty()) return;
    const EmitterPlacement& placement = system.simulator().placement();
    const bool local = system.simulator().desc().space == SimulationSpace::Local;
    const float z = system.transform().position().z;
    SDL_Texture* dot = textures_.get(dot_);
    for (const Particle& p : particles) {
        const Vec2 centre = local ? placement.toWorld(p.position) : p.position;
        const float half = p.size * 0.5f * (local ? placement.scale.x : 1.0f);
        const float angle = (p.rotation + (local ? placement.rotation : 0.0f)) * 3.14159265f / 180.0f;
        const Vec2 ax{std::cos(angle) * half, std::sin(angle) * half}, ay{-ax.y, ax.x};
        auto at = [&](Vec2 o) { return toTarget(camera, Vec3{centre + o, z}); };
        addQuad(dot, {at(-ax - ay), at(-ax + ay), at(ax + ay), at(ax - ay)}, {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}, p.color);
    }
}

void SceneRenderer::setCookedContent(std::filesystem::path contentRoot, std::filesystem::path cookedRoot) {
    contentRoot_ = std::move(contentRoot);
    cookedRoot_ = std::move(cookedRoot);
    skeletonImages_.clear();
}

SDL_Texture* SceneRenderer::skeletonImage(const std::filesystem::path& file) {
    auto [it, inserted] = skeletonImages_.try_emplace(file);
    if (inserted) {
        std::filesystem::path png = file;
        png.replace_extension(".png");
        std::vector<std::filesystem::path> candidates;
        if (!contentRoot_.empty()) {
            const auto relative = png.lexically_normal().lexically_relative(contentRoot_.lexically_normal());
            if (!relative.empty() && *relative.begin() != "..") candidates.push_back(cookedRoot_ / relative);
        }
        candidates.push_back(png);
        for (const auto& candidate : candidates)
            if (!it->second && std::filesystem::exists(candidate)) it->second = openPngFile(candidate);
        if (!it->second) log::info("render", "no picture for " + file.string() + "; its part draws as a plain shape");
    }
    return it->second ? textures_.get(it->second) : nullptr;
}

void SceneRenderer::drawSkeleton(SkeletonComponent& component, const Camera* camera) {
    Skeleton* skeleton = component.skeleton();
    if (!skeleton) return;
    std::vector<AttachmentQuad>& quads = skeletonQuads_;
    quads.clear();
    skeleton->collectQuads(quads);
    const Mat4 m = component.transform().localToWorld();
    const auto& folder = skeleton->data().imageFolder;
    for (const AttachmentQuad& q : quads) {
        const Color tint{q.color.r, q.color.g, q.color.b, q.color.a};
        if (tint.a <= 0) continue;
        Quad corners;
        for (int i = 0; i < 4; ++i) corners[static_cast<std::size_t>(i)] = toTarget(camera, m.transformPoint(Vec3{q.corners[static_cast<std::size_t>(i)], 0}));
        SDL_Texture* texture = q.attachment && !q.attachment->image.empty() ? skeletonImage(folder / q.attachment->image) : nullptr;
        addQuad(texture, corners, {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}, tint);
    }
}

void SceneRenderer::addQuad(SDL_Texture* texture, const Quad& corners, const Quad& uv, Color tint, bool opaque) {
    if (texture != batchTexture_ || opaque != batchOpaque_) flush();
    batchTexture_ = texture;
    batchOpaque_ = opaque;
    const Color32 c = tint.toColor32();
    const int base = static_cast<int>(vertices_.size());
    for (std::size_t i = 0; i < 4; ++i)
        vertices_.push_back({{corners[i].x, corners[i].y}, {c.r, c.g, c.b, c.a}, {uv[i].x, uv[i].y}});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    ++stats_.quads;
}

void SceneRenderer::flush() {
    if (!vertices_.empty()) {
        if (usedBatches_ == batches_.size()) batches_.emplace_back();
        PendingBatch& batch = batches_[usedBatches_++];
        batch.texture = batchTexture_;
        batch.opaque = batchOpaque_;
        // Swapped, not copied: both sides keep their capacity from frame to frame.
        batch.vertices.swap(vertices_);
        batch.indices.swap(indices_);
    }
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
    batchOpaque_ = false;
}

}  // namespace eng
