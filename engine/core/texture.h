#pragma once
// A CPU-side RGBA texture. Texel (0, 0) is the bottom-left. Writes change the
// CPU copy and are collected in a pending region; apply() hands that region to
// the renderer, which uploads only what changed. Reads and writes outside the
// texture are refused (never clamped or wrapped).
//
// A texture may start without texels but with a source that can make them
// (a picture file): it knows its size at once and decodes on the first look
// at its texels. After the renderer has uploaded such a texture it drops the
// CPU copy (decoding again if anything reads it later) unless the texture
// keeps it: textures written at run time (masks, colouring canvases) keep
// theirs, and any write marks a texture as kept so no write is ever lost.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/color.h"

namespace eng {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    constexpr bool empty() const { return width <= 0 || height <= 0; }
    // Smallest rectangle holding both (an empty one adds nothing).
    PixelRect united(const PixelRect& o) const;
    constexpr bool operator==(const PixelRect&) const = default;
};

// Makes the texels of a texture whose size is known: width × height texels
// from the bottom row, or none (the decoder has logged why).
using TexelSource = std::function<std::optional<std::vector<Color32>>(int width, int height)>;
// Hands the same texels over a row at a time (`take(y, row)`: row y from the
// bottom, width texels; any order, each row once) without the whole picture
// in memory; false when decoding fails (the decoder has logged why).
using TexelRow = std::function<void(int y, const Color32* row)>;
using TexelRowSource = std::function<bool(int width, int height, const TexelRow& take)>;

class Texture {
public:
    Texture(int width, int height, Color32 fill = {0, 0, 0, 0}, std::string name = {});
    // A texture of the given size whose texels come from `source` when first
    // needed. Should that fail, the texture becomes empty (0 × 0).
    // `rows`, if given, reads the same picture row by row (for smaller
    // copies and uploads that never hold it whole).
    static std::shared_ptr<Texture> deferred(int width, int height, TexelSource source, std::string name = {},
                                             TexelRowSource rows = {});

    // Same size, texels and name; fully pending for upload, independent of the original.
    std::shared_ptr<Texture> copy() const;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Texel access needs a readable texture (the default).
    bool readable() const { return readable_; }
    void setReadable(bool readable) { readable_ = readable; }

    // Keep the CPU copy after upload (for textures written or read at run
    // time). Textures made in code, with no source to decode again, always keep it.
    bool keepsCpuCopy() const { return keepCpuCopy_ || cpuHolds_ > 0 || !source_; }
    void setKeepCpuCopy(bool keep) { keepCpuCopy_ = keep; }
    // A reader that comes back to the texels every frame (the compositor,
    // reading a material's inputs) holds the CPU copy for as long as it does;
    // with the last hold let go the copy is released, unless the texture keeps
    // it anyway (written, or kept on request).
    void holdCpuCopy() { ++cpuHolds_; }
    void letGoCpuCopy();
    // Whether the texels are in memory now (false before the first decode and
    // after the copy was dropped).
    bool hasCpuCopy() const { return hasTexels_; }
    // Memory the CPU copy takes now, in bytes.
    std::size_t cpuBytes() const { return texels_.capacity() * sizeof(Color32); }
    // Decodes now if the texels are not in memory. Different textures may
    // decode on different threads at once; nothing else may touch them meanwhile.
    void decode() const { ensureTexels(); }
    // For decoding ahead on another thread: a call that makes the texels this
    // texture would decode, from a copy of its source, touching nothing of the
    // texture itself (sources read files and nothing else); none when there is
    // nothing to decode (texels in memory, or no source).
    using DetachedDecode = std::function<std::optional<std::vector<Color32>>()>;
    DetachedDecode detachedDecode() const;
    // What a detached decode gave, handed over on the thread that owns the
    // texture: taken as if decoded here, or, when it failed, the texture is
    // empty as after a failed decode. Nothing changes when the texels are in
    // memory by now; texels of another size are not taken (they decode again
    // when needed).
    void adoptDecoded(std::optional<std::vector<Color32>> texels);
    // An outWidth × outHeight copy of the texels (each side at most the
    // texture's, at least 1), area-averaged, leaving the texture as it is: made
    // from the texels in memory, else decoded straight to that size when the
    // source reads rows, else decoded whole and shrunk. Empty when decoding
    // fails (the texture is empty from then on, as after a failed decode).
    // The same threading rule as decode().
    std::vector<Color32> decodeReduced(int outWidth, int outHeight) const;
    // The texels a row at a time, bottom row first or not (see TexelRow):
    // from the texels in memory, else read from the source row by row (or
    // decoded whole when it cannot), without keeping them. False, and the
    // texture empty, when decoding fails.
    bool streamRows(const TexelRow& take) const;
    // Whether streamRows reads the picture without ever holding it whole.
    bool streamsRows() const { return !hasTexels_ && rowSource_ != nullptr; }
    // Drops the CPU copy of a texture that can decode it again and does not keep it.
    void releaseCpuCopy();
    // The same, handing the texels over (decoded now if they were not in
    // memory) instead of dropping them; a texture that keeps its copy gives
    // a copy of it.
    std::vector<Color32> takeCpuCopy();
    // Every texel fully opaque, as decoded (writes clear it): drawn without blending.
    bool opaque() const { return opaque_; }

    // Outside the texture (or unreadable): transparent black.
    Color32 pixel(int x, int y) const;
    // Outside the texture (or unreadable): nothing happens; returns whether written.
    bool setPixel(int x, int y, Color32 color);
    void fill(Color32 color);
    // Row-major from the bottom row; width × height texels.
    std::span<const Color32> texels() const {
        ensureTexels();
        return texels_;
    }
    // Replaces size and content (e.g. after decoding a picture into it).
    void assign(int width, int height, std::vector<Color32> texels);
    // Write access to the texels for bulk writers (a brush stamp, a composite):
    // `region` (cut to the texture) is marked changed; write only inside it.
    // An empty region marks nothing. Empty for an unreadable texture.
    std::span<Color32> editTexels(const PixelRect& region);
    // Moves the texels out; the texture is empty (0 × 0) afterwards.
    std::vector<Color32> takeTexels();

    // Upload tracking.
    const PixelRect& pendingRegion() const { return pending_; }
    void apply();
    // For the renderer: the region to upload since it last asked; clears it.
    PixelRect takeUploadRegion();
    // Increases with every apply() that had changes.
    std::uint64_t revision() const { return revision_; }
    // Everything applied after `revision` (empty if nothing), or none when
    // that is too far back to tell (then treat the whole texture as changed).
    std::optional<PixelRect> changedSince(std::uint64_t revision) const;
    // The same as a few rectangles, as bulk writers marked them (a brush disc
    // as bands of rows), so readers can redo less than their bounding box.
    std::optional<std::vector<PixelRect>> changedPartsSince(std::uint64_t revision) const;

private:
    void markAll() {
        pending_ = {0, 0, width_, height_};
        partsKnown_ = false;
    }
    // Decodes from the source when the texels are not in memory.
    void ensureTexels() const;
    // After a failed decode: empty, and no source to try again.
    void becomeEmpty() const;
    // A write is coming: texels in memory, kept from now on, no longer known opaque.
    void prepareWrite();

    std::string name_;
    int width_ = 0;
    int height_ = 0;
    bool readable_ = true;
    bool keepCpuCopy_ = false;
    int cpuHolds_ = 0;
    bool opaque_ = false;
    // Decoding on first look is a cache fill, not a change of the texture.
    mutable bool hasTexels_ = true;
    mutable std::vector<Color32> texels_;
    TexelSource source_;
    TexelRowSource rowSource_;
    PixelRect pending_;
    PixelRect upload_;
    std::uint64_t revision_ = 0;
    // The regions of the last few applies; entry i belongs to revision_ - i.
    static constexpr std::size_t kAppliedHistory = 4;
    PixelRect applied_[kAppliedHistory];
    // The parts of the pending region while they are known (only editTexels
    // marked it, and not too often), and those of the last apply.
    static constexpr std::size_t kMaxParts = 32;
    std::vector<PixelRect> pendingParts_;
    bool partsKnown_ = true;
    std::vector<PixelRect> lastParts_;
};

}  // namespace eng
