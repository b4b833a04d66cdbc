#include "engine/platform/gpu_textures.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <span>

#include "engine/core/log.h"

namespace eng {

// Engine texels are RGBA bytes, bottom row first. They go up row for row as
// they are, so the GPU copy is stored upside down and texture coordinates
// with v = 0 at the bottom sample it the right way round.
GpuTextures::~GpuTextures() { clear(); }

void GpuTextures::release(Entry& entry) {
    if (entry.gpu) SDL_DestroyTexture(entry.gpu);
    entry.gpu = nullptr;
}

void GpuTextures::clear() {
    for (auto& [key, entry] : entries_) release(entry);
    entries_.clear();
}

namespace {

// The smaller copies are written over the front of the picture's own texels
// (which go right after the upload), so making one needs no second picture
// in memory: each output texel lies at or before every input texel still to
// be read.

// Each texel the average of a 2 × 2 block, its colour weighted by alpha so
// transparent texels do not darken the edges.
void halve(std::vector<Color32>& texels, int width, int height, int& outWidth, int& outHeight) {
    outWidth = (width + 1) / 2;
    outHeight = (height + 1) / 2;
    std::vector<Color32>& out = texels;
    for (int y = 0; y < outHeight; ++y)
        for (int x = 0; x < outWidth; ++x) {
            unsigned r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const int sx = std::min(2 * x + dx, width - 1), sy = std::min(2 * y + dy, height - 1);
                    const Color32 c = texels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(sx)];
                    r += unsigned(c.r) * c.a;
                    g += unsigned(c.g) * c.a;
                    b += unsigned(c.b) * c.a;
                    a += c.a;
                    ++n;
                }
            Color32& o = out[static_cast<std::size_t>(y) * static_cast<std::size_t>(outWidth) + static_cast<std::size_t>(x)];
            o.a = static_cast<std::uint8_t>((a + n / 2) / n);
            if (a > 0) {
                o.r = static_cast<std::uint8_t>((r + a / 2) / a);
                o.g = static_cast<std::uint8_t>((g + a / 2) / a);
                o.b = static_cast<std::uint8_t>((b + a / 2) / a);
            } else {
                o.r = o.g = o.b = 0;
            }
        }
}

// Each texel the area-weighted average of the texels it covers (its colour
// weighted by alpha, as above), for scales between a half and one. One row
// of sums at a time, so the work memory is a row, not a picture.
void shrinkByArea(std::vector<Color32>& texels, int width, int height, int outWidth, int outHeight) {
    struct Span {
        int first = 0;
        std::vector<float> weights;
    };
    auto spans = [](int from, int to) {
        std::vector<Span> out(static_cast<std::size_t>(to));
        const double step = double(from) / double(to);
        for (int o = 0; o < to; ++o) {
            const double a = o * step, b = std::min(double(from), (o + 1) * step);
            Span& span = out[static_cast<std::size_t>(o)];
            span.first = static_cast<int>(a);
            for (int i = span.first; i < from && i < b; ++i)
                span.weights.push_back(static_cast<float>(std::min<double>(i + 1, b) - std::max<double>(i, a)));
        }
        return out;
    };
    const std::vector<Span> columns = spans(width, outWidth), rows = spans(height, outHeight);
    std::vector<Color32>& out = texels;  // every row of sums is taken before its output row is written
    std::vector<std::array<float, 4>> sums(static_cast<std::size_t>(width));  // alpha-weighted r, g, b and alpha
    for (int y = 0; y < outHeight; ++y) {
        std::fill(sums.begin(), sums.end(), std::array<float, 4>{});
        const Span& rowSpan = rows[static_cast<std::size_t>(y)];
        for (std::size_t k = 0; k < rowSpan.weights.size(); ++k) {
            const Color32* row = texels.data() + static_cast<std::size_t>(rowSpan.first + int(k)) * static_cast<std::size_t>(width);
            const float wy = rowSpan.weights[k];
            for (int x = 0; x < width; ++x) {
                const Color32 c = row[x];
                const float a = wy * c.a;
                auto& sum = sums[static_cast<std::size_t>(x)];
                sum[0] += a * c.r, sum[1] += a * c.g, sum[2] += a * c.b, sum[3] += a;
            }
        }
        float area = 0;
        for (float w : rowSpan.weights) area += w;
        for (int x = 0; x < outWidth; ++x) {
            const Span& colSpan = columns[static_cast<std::size_t>(x)];
            std::array<float, 4> total{};
            float colArea = 0;
            for (std::size_t k = 0; k < colSpan.weights.size(); ++k) {
                const auto& sum = sums[static_cast<std::size_t>(colSpan.first + int(k))];
                const float wx = colSpan.weights[k];
                for (int i = 0; i < 4; ++i) total[static_cast<std::size_t>(i)] += wx * sum[static_cast<std::size_t>(i)];
                colArea += wx;
            }
            Color32& o = out[static_cast<std::size_t>(y) * static_cast<std::size_t>(outWidth) + static_cast<std::size_t>(x)];
            auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
            o.a = byte(total[3] / (area * colArea));
            o.r = total[3] > 0 ? byte(total[0] / total[3]) : 0;
            o.g = total[3] > 0 ? byte(total[1] / total[3]) : 0;
            o.b = total[3] > 0 ? byte(total[2] / total[3]) : 0;
        }
    }
}

float scaleOf(GpuTextures::Reduction r) {
    switch (r) {
        case GpuTextures::Reduction::Half: return 0.5f;
        case GpuTextures::Reduction::TwoThirds: return 2.0f / 3.0f;
        case GpuTextures::Reduction::ThreeQuarters: return 0.75f;
        case GpuTextures::Reduction::Whole: break;
    }
    return 1.0f;
}

// The copy's size along a side of `texels` texels (rounded up).
int reducedSize(int texels, GpuTextures::Reduction r) {
    switch (r) {
        case GpuTextures::Reduction::Half: return (texels + 1) / 2;
        case GpuTextures::Reduction::TwoThirds: return (texels * 2 + 2) / 3;
        case GpuTextures::Reduction::ThreeQuarters: return (texels * 3 + 3) / 4;
        case GpuTextures::Reduction::Whole: break;
    }
    return texels;
}

}  // namespace

bool GpuTextures::create(Entry& entry, Texture& texture, Reduction reduction) {
    release(entry);
    entry.width = texture.width();
    entry.height = texture.height();
    entry.reduction = reduction;
    if (entry.width <= 0 || entry.height <= 0) return false;
    // A picture that can decode again hands its texels over (decoding it on
    // its first upload) and holds none after; others keep theirs and lend them.
    const bool lent = texture.keepsCpuCopy();
    std::vector<Color32> owned;
    if (!lent) owned = texture.takeCpuCopy();
    const std::span<const Color32> texels = lent ? texture.texels() : std::span<const Color32>(owned);
    if (texels.size() != static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height) || texels.empty()) {
        // the picture did not decode (logged): it shows nothing
        entry.width = texture.width();
        entry.height = texture.height();
        return false;
    }
    int gpuWidth = entry.width, gpuHeight = entry.height;
    if (!lent && reduction == Reduction::Half) {
        halve(owned, entry.width, entry.height, gpuWidth, gpuHeight);
    } else if (!lent && reduction != Reduction::Whole) {
        gpuWidth = reducedSize(entry.width, reduction);
        gpuHeight = reducedSize(entry.height, reduction);
        shrinkByArea(owned, entry.width, entry.height, gpuWidth, gpuHeight);
    } else {
        entry.reduction = Reduction::Whole;
    }
    entry.gpu = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, gpuWidth, gpuHeight);
    if (!entry.gpu) {
        log::error("render", "cannot make a texture for '" + texture.name() + "': " + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(entry.gpu, SDL_BLENDMODE_BLEND);
    SDL_UpdateTexture(entry.gpu, nullptr, texels.data(), gpuWidth * 4);
    entry.bytes = static_cast<std::size_t>(gpuWidth) * static_cast<std::size_t>(gpuHeight) * 4;
    texture.takeUploadRegion();  // everything is up now
    ++stats_.fullUploads;
    return true;
}

SDL_Texture* GpuTextures::get(const std::shared_ptr<Texture>& texture, float shown, bool announced) {
    if (!texture) return nullptr;
    Entry& entry = entries_[texture.get()];
    entry.lastDrawn = frame_;
    entry.announced = entry.announced || announced;
    // Only pictures whose texels never change at run time go up smaller.
    const bool mayShrink = !texture->keepsCpuCopy() && texture->width() >= 4 && texture->height() >= 4;
    const Reduction wanted = !mayShrink       ? Reduction::Whole
                             : shown <= 0.5f  ? Reduction::Half
                             : shown <= kTwoThirdsShown ? Reduction::TwoThirds
                             : shown <= 0.75f ? Reduction::ThreeQuarters
                                              : Reduction::Whole;
    // Expired: new here, or a dead texture's address taken by a new one.
    const bool fresh = entry.source.expired();
    // A copy goes up again only to grow, and then whole (a picture popping in
    // from small decodes twice, not once per size on the way): drawn smaller
    // later, it stays, so one that shrinks and grows back is not decoded again.
    const bool resized = entry.width != texture->width() || entry.height != texture->height();
    if (fresh || resized || scaleOf(entry.reduction) < scaleOf(wanted)) {
        entry.source = texture;
        makeRoom();
        create(entry, *texture, fresh || resized ? wanted : Reduction::Whole);
        return entry.gpu;
    }
    if (!entry.gpu) return nullptr;  // could not be made; said so once
    const PixelRect region = texture->takeUploadRegion();
    if (!region.empty() && entry.reduction == Reduction::Whole) {
        const SDL_Rect rect{region.x, region.y, region.width, region.height};
        const Color32* first = texture->texels().data() + static_cast<std::size_t>(region.y) * entry.width + region.x;
        SDL_UpdateTexture(entry.gpu, &rect, first, entry.width * 4);
        ++stats_.regionUploads;
        stats_.lastRegion = region;
    } else if (!region.empty()) {
        create(entry, *texture, Reduction::Whole);  // written after all: whole from now on
    }
    return entry.gpu;
}

std::size_t GpuTextures::bytes() const {
    std::size_t total = 0;
    for (const auto& [key, entry] : entries_) total += entry.gpu ? entry.bytes : 0;
    return total;
}

void GpuTextures::makeRoom() {
    // Idle: announced pictures that decode again, not drawn this frame (every
    // picture this frame draws was announced before any went up).
    std::vector<std::map<const Texture*, Entry>::iterator> idle;
    std::size_t idleBytes = 0;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        const Entry& e = it->second;
        const auto source = e.source.lock();
        if (e.gpu && e.announced && e.lastDrawn < frame_ && source && !source->keepsCpuCopy()) {
            idle.push_back(it);
            idleBytes += e.bytes;
        }
    }
    if (idleBytes <= kIdleBudgetBytes) return;
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a->second.lastDrawn < b->second.lastDrawn; });
    for (auto it : idle) {
        if (idleBytes <= kIdleBudgetBytes) break;
        idleBytes -= it->second.bytes;
        release(it->second);
        entries_.erase(it);
    }
}

void GpuTextures::prepare(const std::vector<std::shared_ptr<Texture>>& textures) {
    std::vector<const Texture*> pending;
    for (const auto& t : textures) {
        if (!t) continue;
        const auto it = entries_.find(t.get());
        if (it != entries_.end()) it->second.lastDrawn = frame_;  // not idle this frame, whatever is drawn first
        if (t->hasCpuCopy()) continue;
        const bool onGpu = it != entries_.end() && !it->second.source.expired() && it->second.width == t->width() &&
                           it->second.height == t->height();
        if (!onGpu && std::find(pending.begin(), pending.end(), t.get()) == pending.end()) pending.push_back(t.get());
    }
    // The copies this frame does not draw make room before anything new
    // decodes, not after: a new screen's pictures do not decode beside all
    // of the old screen's.
    if (!pending.empty()) makeRoom();
    // Each picture decoded ahead keeps its texels until it is drawn and goes
    // up: past the budget, the rest decode one at a time where they are drawn.
    std::size_t bytes = 0, ahead = 0;
    while (ahead < pending.size()) {
        bytes += static_cast<std::size_t>(std::max(pending[ahead]->width(), 0)) * static_cast<std::size_t>(std::max(pending[ahead]->height(), 0)) * 4;
        if (ahead > 0 && bytes > kDecodeAheadBytes) break;
        ++ahead;
    }
    pending.resize(ahead);
    if (pending.size() < 2) return;  // one decodes where it is drawn
    std::vector<std::future<void>> decoding;
    for (const Texture* t : pending) decoding.push_back(std::async(std::launch::async, [t] { t->decode(); }));
    for (auto& d : decoding) d.get();
}

void GpuTextures::sweep() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        const std::shared_ptr<Texture> source = it->second.source.lock();
        // Only pictures that decode again from their file: textures written
        // at run time keep what was drawn into them.
        const bool idle = source && !source->keepsCpuCopy() && frame_ - it->second.lastDrawn > kIdleFrames;
        if (!source || idle) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
