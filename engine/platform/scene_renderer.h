#pragma once
// Draws a world through an SDL renderer: every UI graphic, particle system
// and skeleton in render order (render_order.h), as textured, tinted quads
// whose corners come from world positions through the canvas's camera.
// Images: sprite, tint, alpha, rotation, scale, keep-aspect, materials
// (composited on the CPU when their shader needs it). Texts: SDL_ttf, one
// cached texture per string and size, tinted per label. Quads that share a
// texture are sent in one batch.
//
//     eng::SceneRenderer renderer(sdlRenderer);
//     renderer.draw(world);          // clears, draws; the caller presents
//
// With skipUnchanged on, a frame that would look exactly like the last one
// sent (same target size, batches, vertices, no texture uploads) is not sent
// at all and draw() returns false: the caller need not present.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <SDL.h>

#include "engine/core/color.h"
#include "engine/math/vec.h"
#include "engine/platform/gpu_textures.h"
#include "engine/platform/material_compositor.h"
#include "engine/platform/render_order.h"
#include "engine/platform/text_cache.h"
#include "engine/skeleton/skeleton.h"

namespace eng {

class Image;
class Text;
class ParticleSystem;
class SkeletonComponent;
class Transform;
class World;

struct RenderStats {
    int quads = 0;
    int batches = 0;
    int culled = 0;           // pictures wholly off the target: not drawn, not decoded
    int hidden = 0;           // items under an opaque picture that covers the target: not drawn
    double buildSeconds = 0;  // our own work before anything goes to SDL
};

// The geometry of one batch as it went to SDL (for comparisons and checks).
struct DrawnBatch {
    SDL_Texture* texture = nullptr;  // owned by the renderer's caches
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile = kDefaultFontFile);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    Color clearColor{0.12f, 0.11f, 0.1f, 1};

    // Clears the target and draws the world's current state; false when the
    // frame was unchanged and skipped (only with skipUnchanged on).
    bool draw(World& world);
    void setSkipUnchanged(bool skip) { skipUnchanged_ = skip; }
    // The next draw goes to the target even if nothing changed (after the
    // window was exposed or its buffer lost).
    void invalidate() { mustDraw_ = true; }

    const RenderStats& lastFrame() const { return stats_; }
    // Frames drawn only where they changed, over the frame before.
    long long partialFrames() const { return partialFrames_; }
    // Whether a presented frame was found still in the buffer (checked once, in people's runs).
    bool previousFrameKept() const { return previousFrame_ == PreviousFrame::Kept; }
    // Skeleton parts name their pictures by source file (".svg" under the
    // content folder); the build cooks them to PNG under `cookedRoot` with the
    // same relative path. Without this, a PNG next to the source is used.
    void setCookedContent(std::filesystem::path contentRoot, std::filesystem::path cookedRoot);

    // While set, every batch drawn is also appended here.
    void setRecorder(std::vector<DrawnBatch>* recorder) { recorder_ = recorder; }
    const GpuTextures& textures() const { return textures_; }
    const TextCache& texts() const { return texts_; }
    MaterialCompositor& compositor() { return compositor_; }

private:
    using Quad = std::array<Vec2, 4>;  // bottom-left, top-left, top-right, bottom-right

    // Index of the first item not hidden under a later opaque full-target picture.
    std::size_t firstVisible(const std::vector<RenderItem>& items) const;
    void prepareTextures(std::span<const RenderItem> items);
    void drawItem(const RenderItem& item);
    void drawImage(Image& image, const Camera* camera);
    void drawText(Text& text, const Camera* camera);
    void drawParticles(ParticleSystem& particles, const Camera* camera);
    void drawSkeleton(SkeletonComponent& skeleton, const Camera* camera);

    // Target pixel (y down) of a world point.
    Vec2 toTarget(const Camera* camera, Vec3 world) const;
    Quad localQuadToTarget(const Transform& transform, const Camera* camera, Vec2 min, Vec2 max) const;
    // `opaque`: drawn without blending (an opaque picture or plain colour at full alpha).
    void addQuad(SDL_Texture* texture, const Quad& corners, const Quad& uv, Color tint, bool opaque = false);
    void flush();
    void submit(int width, int height, bool uploaded);
    // Keeps `layer_` holding batches that stayed the same, or drops it; the
    // number of leading batches it stands for (0: draw them all).
    std::size_t updateLayer(int width, int height, bool uploaded);
    void sendBatch(std::size_t batch);
    void sendBatches(std::size_t from, std::size_t to);
    // Each batch's hash and the target pixels it covers, for this frame.
    void measureBatches();
    bool wantsPartialRedraws(int width, int height, bool uploaded) const;
    // The rectangle to draw again over the last frame sent, when that frame
    // is still in the buffer and little changed; none: draw it all.
    std::optional<SDL_Rect> partToRedraw(int width, int height, bool uploaded) const;
    void redrawPart(const SDL_Rect& part);
    void startProbe();
    bool finishProbe();  // true when this frame ended a probe
    void dropLayer();
    std::uint64_t frameSignature(int width, int height) const;
    SDL_Texture* skeletonImage(const std::filesystem::path& file);

    SDL_Renderer* renderer_;
    GpuTextures textures_;
    TextCache texts_;
    MaterialCompositor compositor_;
    std::shared_ptr<Texture> dot_;  // soft round particle
    std::map<std::filesystem::path, std::shared_ptr<Texture>> skeletonImages_;  // null: not decodable
    std::filesystem::path contentRoot_, cookedRoot_;

    Vec2 screenSize_{1, 1};  // the world's screen
    Vec2 targetSize_{1, 1};  // the renderer's output
    std::vector<GpuTextures::Announced> aheadScratch_;
    std::vector<AttachmentQuad> skeletonQuads_;  // scratch, kept to avoid allocating per frame
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Texture* batchTexture_ = nullptr;
    bool batchOpaque_ = false;
    struct PendingBatch {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<PendingBatch> batches_;  // this frame's, built before anything is sent
    std::size_t usedBatches_ = 0;
    bool skipUnchanged_ = false;
    bool mustDraw_ = true;
    std::uint64_t lastSignature_ = 0;
    // In people's runs the leading batches that stayed as they were since the
    // last frame (the backdrop under a pulsing button) are drawn once into
    // `layer_`, which later frames copy in one go without blending before
    // drawing the rest: a small change costs a copy, not every layer again.
    std::vector<std::uint64_t> batchHashes_, lastBatchHashes_;
    SDL_Texture* layer_ = nullptr;  // owned; a render target of the output's size
    int layerWidth_ = 0, layerHeight_ = 0;
    std::size_t layerBatches_ = 0;  // leading batches drawn into it
    std::size_t lastCommon_ = 0;    // leading batches the last two frames shared
    // Where the window system keeps a presented frame in the buffer drawn
    // next (checked once, see startProbe), a frame that changed in a small
    // part (the start button's pulse) is drawn again only there, over what
    // the buffer holds; the layer is for drivers that lose the frame.
    enum class PreviousFrame { Unknown, Probing, Kept, Lost };
    static constexpr int kPartMargin = 2;
    PreviousFrame previousFrame_ = PreviousFrame::Unknown;
    Color32 probeMark_{};
    bool probeRepair_ = false;  // the probe's pixel is still to be drawn over
    std::vector<SDL_Rect> batchBoxes_, lastBatchBoxes_;
    int sentWidth_ = 0, sentHeight_ = 0;
    long long partialFrames_ = 0;
    RenderStats stats_;
    std::vector<DrawnBatch>* recorder_ = nullptr;
};

}  // namespace eng
