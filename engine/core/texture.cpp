/*
 * Manages texels that are either in memory or still to be decoded from a source, and tracks which
 * regions changed. Texel reads fill the cache through ensureTexels(), and pixel writes go through
 * prepareWrite(), which pins the copy in memory. Writes widen a pending region; apply() moves it
 * into the upload region and a short history numbered by revision. The renderer takes the upload
 * region, while other readers compare revisions to learn what to redo. A failed decode ends in
 * becomeEmpty(), which drops the sources so that it isn't tried again.
 */
#include "engine/core/texture.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include "engine/core/area_shrink.h"
#include "engine/core/log.h"

namespace eng {

namespace {
constexpr int kMaxSide = 16384;

// An oversized side isn't cut to the limit: 16384 passes, 16385 gives 0, which makes a new texture
// empty as a whole.
int clampSide(int side, const char* what) {
    if (side < 0 || side > kMaxSide) {
        log::warning("texture", std::string("texture ") + what + " out of range (" + std::to_string(side) +
                                    "); using 0");
        return 0;
    }
    return side;
}

bool allOpaque(std::span<const Color32> texels) {
    return std::all_of(texels.begin(), texels.end(), [](Color32 c) { return c.a == 255; });
}
}  // namespace

PixelRect PixelRect::united(const PixelRect& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    const int x1 = std::max(x + width, o.x + o.width), y1 = std::max(y + height, o.y + o.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

Texture::Texture(int width, int height, Color32 fill, std::string name)
    : name_(std::move(name)), width_(clampSide(width, "width")), height_(clampSide(height, "height")) {
    // One zero side zeroes the other, so a new texture is never 0 × 5.
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    texels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
    markAll();
}

std::shared_ptr<Texture> Texture::deferred(int width, int height, TexelSource source, std::string name,
                                           TexelRowSource rows) {
    // Made at 0 × 0 so that no texel memory is allocated; the real size is set afterwards.
    auto t = std::make_shared<Texture>(0, 0, Color32{0, 0, 0, 0}, std::move(name));
    t->width_ = clampSide(width, "width");
    t->height_ = clampSide(height, "height");
    if (t->width_ == 0 || t->height_ == 0) t->width_ = t->height_ = 0;
    t->source_ = std::move(source);
    t->rowSource_ = t->source_ ? std::move(rows) : TexelRowSource{};
    t->hasTexels_ = !t->source_;
    t->markAll();
    return t;
}

void Texture::ensureTexels() const {
    if (hasTexels_) return;
    hasTexels_ = true;
    auto decoded = source_ ? source_(width_, height_) : std::nullopt;
    auto& self = const_cast<Texture&>(*this);  // only the cache of texels and what follows from it change
    // The count must match exactly, since later indexing relies on width × height texels: a 4 × 4
    // picture needs 16.
    if (!decoded || decoded->size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
        if (decoded) log::error("texture", "picture '" + name_ + "' decoded to another size; it shows nothing");
        becomeEmpty();
        return;
    }
    texels_ = std::move(*decoded);
    self.opaque_ = allOpaque(texels_);
}

Texture::DetachedDecode Texture::detachedDecode() const {
    if (hasTexels_ || !source_) return {};
    // Captures the source and size by value, so the call doesn't depend on this texture still
    // existing or keeping its size.
    return [source = source_, width = width_, height = height_] { return source(width, height); };
}

void Texture::adoptDecoded(std::optional<std::vector<Color32>> texels) {
    if (hasTexels_) return;
    if (!texels) {
        becomeEmpty();
        return;
    }
    // hasTexels_ stays false here, so the next read decodes through ensureTexels(), which empties
    // the texture if the size is wrong again.
    if (texels->size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) return;
    texels_ = std::move(*texels);
    hasTexels_ = true;
    opaque_ = allOpaque(texels_);
}

// Marking the texels as present makes later reads return at once with nothing. Without a source,
// keepsCpuCopy() is true, so releaseCpuCopy() can't reopen the decode.
void Texture::becomeEmpty() const {
    auto& self = const_cast<Texture&>(*this);  // as in ensureTexels: what follows from a failed decode
    self.width_ = self.height_ = 0;
    self.source_ = nullptr;
    self.rowSource_ = nullptr;
    texels_.clear();
    hasTexels_ = true;
    self.opaque_ = false;
}

// Rows may already have been handed over when a row source fails, so the caller must discard its
// partial result on false. A row pointer should be used only during the call: it may point into a
// buffer that is local here.
bool Texture::streamRows(const TexelRow& take) const {
    if (width_ <= 0 || height_ <= 0) return false;
    const auto w = static_cast<std::size_t>(width_);
    if (hasTexels_ || !rowSource_) {
        // From texels in memory, or decoded whole for the purpose and let go.
        const bool inMemory = hasTexels_;
        std::vector<Color32> decoded;
        if (!inMemory) {
            auto whole = source_ ? source_(width_, height_) : std::nullopt;
            if (!whole || whole->size() != w * static_cast<std::size_t>(height_)) {
                if (whole) log::error("texture", "picture '" + name_ + "' decoded to another size; it shows nothing");
                becomeEmpty();
                return false;
            }
            decoded = std::move(*whole);
            const_cast<Texture&>(*this).opaque_ = allOpaque(decoded);
        }
        const std::vector<Color32>& texels = inMemory ? texels_ : decoded;
        // Row y starts at texel y × width: with width 4, row 2 starts at texel 8.
        for (int y = 0; y < height_; ++y) take(y, texels.data() + static_cast<std::size_t>(y) * w);
        return true;
    }
    bool opaque = true;
    const bool read = rowSource_(width_, height_, [&](int y, const Color32* row) {
        // Once a row has a texel that isn't opaque, later rows are no longer scanned. The result
        // is stored only after the whole read succeeds.
        opaque = opaque && allOpaque({row, w});
        take(y, row);
    });
    if (!read) {
        becomeEmpty();
        return false;
    }
    const_cast<Texture&>(*this).opaque_ = opaque;
    return true;
}

std::vector<Color32> Texture::decodeReduced(int outWidth, int outHeight) const {
    if (width_ <= 0 || height_ <= 0) return {};
    // The check above guarantees sides of at least 1, which clamp needs for a valid range.
    outWidth = std::clamp(outWidth, 1, width_);
    outHeight = std::clamp(outHeight, 1, height_);
    std::vector<Color32> out(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight));
    AreaShrink shrink(width_, height_, outWidth, outHeight, out.data());
    if (!streamRows([&](int y, const Color32* row) { shrink.addRow(y, row); }) || !shrink.done()) {
        // A failed streamRows() has already set the width to 0, so this logs only when the rows
        // ran through but didn't complete the shrink.
        if (width_ > 0) log::error("texture", "picture '" + name_ + "' gave rows missing; it shows nothing");
        becomeEmpty();
        return {};
    }
    return out;
}

void Texture::releaseCpuCopy() {
    if (keepsCpuCopy() || !hasTexels_) return;
    texels_ = std::vector<Color32>();  // moved in, so the memory goes (`= {}` would only empty it)
    // Size and source stay, so the next read decodes again.
    hasTexels_ = false;
}

std::vector<Color32> Texture::takeCpuCopy() {
    ensureTexels();
    // Returns a copy and leaves the texture untouched. This also covers a failed decode, where the
    // source is gone and the result is empty.
    if (keepsCpuCopy() || !hasTexels_) return texels_;
    hasTexels_ = false;
    return std::exchange(texels_, std::vector<Color32>());
}

void Texture::letGoCpuCopy() {
    // The count drops before the release because keepsCpuCopy() looks at it. A surplus call at 0
    // does nothing.
    if (cpuHolds_ > 0 && --cpuHolds_ == 0) releaseCpuCopy();
}

// Decoding comes first because it sets opaque_ itself and would undo the clearing below. Pinning
// the copy matters because decoding again would bring back the picture without the write.
void Texture::prepareWrite() {
    ensureTexels();
    keepCpuCopy_ = true;
    opaque_ = false;
}

std::shared_ptr<Texture> Texture::copy() const {
    ensureTexels();
    auto t = std::make_shared<Texture>(*this);
    t->source_ = nullptr;  // a copy is its own texture from now on
    // Pins and holds belong to the original's users. With no source, the copy keeps its texels
    // anyway.
    t->keepCpuCopy_ = false;
    t->cpuHolds_ = 0;
    t->markAll();
    // Nothing of the copy has been applied yet; its first apply() puts the whole area up for
    // upload.
    t->upload_ = {};
    return t;
}

Color32 Texture::pixel(int x, int y) const {
    if (!readable_) return {0, 0, 0, 0};
    // Must precede the bounds check, since a failed decode shrinks the texture to 0 × 0.
    ensureTexels();
    if (!contains(x, y)) return {0, 0, 0, 0};
    return texels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

bool Texture::setPixel(int x, int y, Color32 color) {
    if (!readable_) return false;
    prepareWrite();
    if (!contains(x, y)) return false;
    texels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = color;
    pending_ = pending_.united({x, y, 1, 1});
    // This texel isn't in the parts list, so the list would be incomplete; apply() falls back to
    // the bounding box.
    partsKnown_ = false;
    return true;
}

void Texture::fill(Color32 color) {
    if (!readable_) return;
    prepareWrite();
    std::fill(texels_.begin(), texels_.end(), color);
    markAll();
}

void Texture::assign(int width, int height, std::vector<Color32> texels) {
    width = clampSide(width, "width");
    height = clampSide(height, "height");
    // Compared after clamping, so texels for a side over the limit are refused, as that side
    // counts as 0.
    if (texels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        log::error("texture", "texel count does not match " + std::to_string(width) + "x" + std::to_string(height) +
                                  "; texture '" + name_ + "' left unchanged");
        return;
    }
    width_ = width;
    height_ = height;
    texels_ = std::move(texels);
    hasTexels_ = true;
    source_ = nullptr;  // the texture holds what it was given now
    opaque_ = false;
    markAll();
    // The old region was measured against the previous size; the next apply() queues the whole new
    // area.
    upload_ = {};
}

// The span covers the whole texture, not just the region, so index it by the full width. On a 10 ×
// 10 texture, region {-2, 0, 5, 3} is marked as {0, 0, 3, 3}.
std::span<Color32> Texture::editTexels(const PixelRect& region) {
    if (!readable_) return {};
    prepareWrite();
    const int x0 = std::max(region.x, 0), y0 = std::max(region.y, 0);
    const int x1 = std::min(region.x + region.width, width_), y1 = std::min(region.y + region.height, height_);
    if (x1 > x0 && y1 > y0) {
        const PixelRect part{x0, y0, x1 - x0, y1 - y0};
        pending_ = pending_.united(part);
        // Up to 32 parts are listed; one more gives up the list until the next apply(), leaving
        // the bounding box.
        if (partsKnown_ && pendingParts_.size() < kMaxParts) pendingParts_.push_back(part);
        else partsKnown_ = false;
    }
    return texels_;
}

std::vector<Color32> Texture::takeTexels() {
    // Decodes while the size and source are still there; both are cleared next.
    ensureTexels();
    width_ = height_ = 0;
    source_ = nullptr;
    opaque_ = false;
    markAll();
    return std::exchange(texels_, {});
}

void Texture::apply() {
    if (pending_.empty()) return;
    upload_ = upload_.united(pending_);
    // Shifts the history by one, back to front because the ranges overlap: A B C D becomes A A B
    // C, then the new region replaces the first.
    std::copy_backward(applied_, applied_ + kAppliedHistory - 1, applied_ + kAppliedHistory);
    applied_[0] = pending_;
    lastParts_.clear();
    // Swapping hands the list over and leaves the emptied old one for the next round.
    if (partsKnown_) lastParts_.swap(pendingParts_);
    else lastParts_.push_back(pending_);
    pendingParts_.clear();
    partsKnown_ = true;
    pending_ = {};
    ++revision_;
}

std::optional<std::vector<PixelRect>> Texture::changedPartsSince(std::uint64_t revision) const {
    // Exactly one apply behind: the separate parts are still known. Further back, only one
    // bounding rectangle is left.
    if (revision + 1 == revision_) return lastParts_;
    const auto changed = changedSince(revision);
    if (!changed) return std::nullopt;
    if (changed->empty()) return std::vector<PixelRect>{};
    return std::vector<PixelRect>{*changed};
}

// With revision_ at 7, asking for 5 unites the two newest entries, 7 gives an empty region, and 2
// gives none because five steps exceed the history of 4.
std::optional<PixelRect> Texture::changedSince(std::uint64_t revision) const {
    // Must come before the unsigned subtraction, which would wrap around.
    if (revision > revision_) return std::nullopt;
    const std::uint64_t steps = revision_ - revision;
    if (steps > kAppliedHistory) return std::nullopt;
    PixelRect changed;
    for (std::uint64_t i = 0; i < steps; ++i) changed = changed.united(applied_[i]);
    return changed;
}

PixelRect Texture::takeUploadRegion() { return std::exchange(upload_, {}); }

}  // namespace eng
