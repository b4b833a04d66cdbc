#pragma once
// The renderer's copies of engine textures. A texture is uploaded whole the
// first time it is drawn (or after it changed size); later only the region
// it reports as changed since the last draw goes up. sweep(), once a frame,
// drops the copies of textures that no longer exist, and those of pictures
// that can decode again and have not been drawn for kIdleFrames (a screen no
// longer shown): they decode and go up again if drawn later.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

struct UploadStats {
    std::uint64_t fullUploads = 0;
    std::uint64_t regionUploads = 0;
    PixelRect lastRegion;
};

class GpuTextures {
public:
    explicit GpuTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~GpuTextures();
    GpuTextures(const GpuTextures&) = delete;
    GpuTextures& operator=(const GpuTextures&) = delete;

    // The current copy of `texture`, with pending changes uploaded; null if
    // the renderer could not make one (logged once per texture). A picture
    // that decodes again from its file and is drawn at half its size or less
    // (`shown`: on-screen texels per picture texel, the larger way) may go up
    // at half its size, averaged: a quarter of the memory, and smoother than
    // sampling the whole picture that small; at a quarter or less (a relic on
    // a map button in the default window), at a quarter; drawn at three quarters or less
    // (a picture made for the full-size screen in a smaller window), at three
    // quarters; drawn at two thirds (that picture in the default 1280 × 720
    // window), at two thirds: one texel to a screen pixel. A smaller copy is
    // decoded straight to its size (see Texture::decodeReduced), so the whole
    // picture is never in memory for it; a whole copy of a picture that reads
    // row by row goes up a band of rows at a time as it decodes. Drawn
    // larger later (beyond kGrowSlack), it goes up again at that size.
    enum class Reduction { Whole, ThreeQuarters, TwoThirds, Half, Quarter };
    // Up to this much counts as two thirds (a window two thirds the design
    // size measures a hair over it in floats).
    static constexpr float kTwoThirdsShown = 0.67f;
    // A smaller copy serves a picture drawn up to this much larger than the
    // copy (a short bounce, barely softer) before the picture goes up whole.
    static constexpr float kGrowSlack = 1.25f;
    //
    // `announced`: the texture was in this frame's prepare() list. Copies of
    // announced pictures that the frame does not draw are "idle"; when more
    // than kIdleBudgetBytes of them are on the GPU, a new copy first makes
    // room by dropping the idle ones drawn longest ago (they decode again if
    // shown later), so switching screens does not hold the old screen's
    // pictures beside the new one's.
    SDL_Texture* get(const std::shared_ptr<Texture>& texture, float shown = 1.0f, bool announced = false);
    // Before a frame is drawn: every picture it will draw (with announced
    // get()s) and the scale it is shown at. Pictures drawn for the first time
    // decode side by side (largest first, on a worker per other core and on
    // this thread once it is free), at the size they will go up at,
    // while whole copies of pictures that read row by row go up here from
    // their decoder; so a screen of new pictures waits for about the largest
    // one, not for all of them in turn. At most kDecodeAheadBytes of copies
    // are decoded ahead in one frame.
    struct Announced {
        std::shared_ptr<Texture> texture;
        float shown = 1;  // as for get()
    };
    void prepare(const std::vector<Announced>& pictures);
    static constexpr std::size_t kDecodeAheadBytes = 4u << 20;
    static constexpr std::size_t kIdleBudgetBytes = 2u << 20;
    static constexpr std::uint64_t kIdleFrames = 30;  // frames in a row a picture goes undrawn before its copy is dropped
    void sweep();
    void clear();

    const UploadStats& stats() const { return stats_; }
    std::size_t size() const { return entries_.size(); }
    // Texels of all copies on the GPU, in bytes.
    std::size_t bytes() const;

private:
    struct Entry {
        std::weak_ptr<Texture> source;
        SDL_Texture* gpu = nullptr;  // owned; destroyed with the entry
        int width = 0, height = 0;    // of the texture it copies
        Reduction reduction = Reduction::Whole;  // the copy's size against the texture's
        std::uint64_t lastDrawn = 0;  // frame_ when last asked for (or announced)
        std::size_t bytes = 0;        // of the GPU copy
        bool announced = false;       // drawn as an announced picture
    };
    struct DecodedAhead {
        Reduction reduction = Reduction::Whole;
        std::vector<Color32> texels;
    };
    static Reduction reductionFor(const Texture& texture, float shown);
    std::vector<Color32> takeTexels(Texture& texture, Reduction reduction);
    bool createFromRows(Entry& entry, Texture& texture);
    static constexpr int kBandRows = 32;
    void release(Entry& entry);
    bool create(Entry& entry, Texture& texture, Reduction reduction);
    void makeRoom();

    SDL_Renderer* renderer_;
    std::map<const Texture*, Entry> entries_;
    // Smaller copies prepare() decoded for this frame, until they go up.
    std::map<const Texture*, DecodedAhead> decodedAhead_;
    UploadStats stats_;
    std::uint64_t frame_ = 0;
};

}  // namespace eng
