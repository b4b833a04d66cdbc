#include "engine/platform/gpu_textures.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <span>
#include <thread>

#include "engine/core/area_shrink.h"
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

float scaleOf(GpuTextures::Reduction r) {
    switch (r) {
        case GpuTextures::Reduction::Quarter: return 0.25f;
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
        case GpuTextures::Reduction::Quarter: return (texels + 3) / 4;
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
    // Textures written at run time keep their texels and lend them: whole.
    const bool lent = texture.keepsCpuCopy();
    entry.reduction = lent ? Reduction::Whole : reduction;
    if (entry.width <= 0 || entry.height <= 0) return false;
    const int gpuWidth = reducedSize(entry.width, entry.reduction), gpuHeight = reducedSize(entry.height, entry.reduction);
    if (!lent && entry.reduction == Reduction::Whole && texture.streamsRows())
        return createFromRows(entry, texture);
    std::vector<Color32> owned;
    if (!lent) owned = takeTexels(texture, entry.reduction);
    const std::span<const Color32> texels = lent ? texture.texels() : std::span<const Color32>(owned);
    if (texels.size() != static_cast<std::size_t>(gpuWidth) * static_cast<std::size_t>(gpuHeight) || texels.empty()) {
        // the picture did not decode (logged): it shows nothing
        entry.width = texture.width();
        entry.height = texture.height();
        return false;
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

bool GpuTextures::createFromRows(Entry& entry, Texture& texture) {
    // Whole, straight from the decoder a band of rows at a time: the picture
    // is never in memory beside its copy.
    const int width = entry.width, height = entry.height;
    entry.gpu = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!entry.gpu) {
        log::error("render", "cannot make a texture for '" + texture.name() + "': " + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(entry.gpu, SDL_BLENDMODE_BLEND);
    struct Band {
        std::vector<Color32> texels;
        int received = 0;
    };
    std::map<int, Band> bands;  // by first row; a decoder hands rows in order, so one or two at a time
    const auto rowBytes = static_cast<std::size_t>(width);
    const bool read = texture.streamRows([&](int y, const Color32* row) {
        const int first = y / kBandRows * kBandRows, rows = std::min(kBandRows, height - first);
        Band& band = bands[first];
        if (band.texels.empty()) band.texels.resize(rowBytes * static_cast<std::size_t>(rows));
        std::copy(row, row + width, band.texels.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(y - first)));
        if (++band.received < rows) return;
        const SDL_Rect rect{0, first, width, rows};
        SDL_UpdateTexture(entry.gpu, &rect, band.texels.data(), width * 4);
        bands.erase(first);
    });
    if (!read || !bands.empty()) {  // the picture did not decode (logged): it shows nothing
        release(entry);
        entry.width = texture.width();
        entry.height = texture.height();
        return false;
    }
    entry.bytes = rowBytes * static_cast<std::size_t>(height) * 4;
    texture.takeUploadRegion();  // everything is up now
    ++stats_.fullUploads;
    return true;
}

std::vector<Color32> GpuTextures::takeTexels(Texture& texture, Reduction reduction) {
    // A picture that can decode again hands its texels over and holds none
    // after: decoded ahead at this size, else decoded now (straight to the
    // smaller size when it goes up smaller), or its copy in memory, shrunk
    // over itself.
    if (auto ahead = decodedAhead_.find(&texture); ahead != decodedAhead_.end() && ahead->second.reduction == reduction) {
        std::vector<Color32> texels = std::move(ahead->second.texels);
        decodedAhead_.erase(ahead);
        return texels;
    }
    const int width = reducedSize(texture.width(), reduction), height = reducedSize(texture.height(), reduction);
    if (reduction != Reduction::Whole && !texture.hasCpuCopy()) return texture.decodeReduced(width, height);
    std::vector<Color32> texels = texture.takeCpuCopy();
    if (reduction != Reduction::Whole) shrinkInPlace(texels, texture.width(), texture.height(), width, height);
    return texels;
}

GpuTextures::Reduction GpuTextures::reductionFor(const Texture& texture, float shown) {
    // Only pictures whose texels never change at run time go up smaller.
    const bool mayShrink = !texture.keepsCpuCopy() && texture.width() >= 4 && texture.height() >= 4;
    return !mayShrink               ? Reduction::Whole
           : shown <= 0.25f         ? Reduction::Quarter
           : shown <= 0.5f          ? Reduction::Half
           : shown <= kTwoThirdsShown ? Reduction::TwoThirds
           : shown <= 0.75f         ? Reduction::ThreeQuarters
                                    : Reduction::Whole;
}

SDL_Texture* GpuTextures::get(const std::shared_ptr<Texture>& texture, float shown, bool announced) {
    if (!texture) return nullptr;
    Entry& entry = entries_[texture.get()];
    entry.lastDrawn = frame_;
    entry.announced = entry.announced || announced;
    const Reduction wanted = reductionFor(*texture, shown);
    // Expired: new here, or a dead texture's address taken by a new one.
    const bool fresh = entry.source.expired();
    // A copy goes up again only to grow, at the size now drawn: drawn smaller
    // later, it stays, so one that shrinks and grows back is not decoded
    // again, and a copy drawn a little larger than it is (a button's bounce
    // when pressed) is not either — a picture popping in from nothing decodes
    // at most three times on its way to whole size.
    const bool resized = entry.width != texture->width() || entry.height != texture->height();
    const bool outgrown = entry.reduction != Reduction::Whole && shown > scaleOf(entry.reduction) * kGrowSlack;
    if (fresh || resized || outgrown) {
        entry.source = texture;
        makeRoom();
        create(entry, *texture, wanted);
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

void GpuTextures::prepare(const std::vector<Announced>& pictures) {
    struct Pending {
        const Texture* texture;
        Reduction reduction;
        std::size_t bytes;
    };
    std::vector<Pending> pending;
    std::vector<std::shared_ptr<Texture>> streamed;  // whole, read row by row: they go up here, on this thread
    for (const Announced& p : pictures) {
        const Texture* t = p.texture.get();
        if (!t) continue;
        const auto it = entries_.find(t);
        if (it != entries_.end()) it->second.lastDrawn = frame_;  // not idle this frame, whatever is drawn first
        if (t->hasCpuCopy()) continue;
        const bool onGpu = it != entries_.end() && !it->second.source.expired() && it->second.width == t->width() &&
                           it->second.height == t->height();
        if (onGpu) continue;
        const Reduction reduction = reductionFor(*t, p.shown);
        if (reduction == Reduction::Whole && t->streamsRows()) {
            if (std::find(streamed.begin(), streamed.end(), p.texture) == streamed.end()) streamed.push_back(p.texture);
            continue;
        }
        const auto same = std::find_if(pending.begin(), pending.end(), [&](const Pending& q) { return q.texture == t; });
        const std::size_t bytes = static_cast<std::size_t>(reducedSize(t->width(), reduction)) *
                                  static_cast<std::size_t>(reducedSize(t->height(), reduction)) * 4;
        if (same == pending.end()) pending.push_back({t, reduction, bytes});
        else if (scaleOf(reduction) > scaleOf(same->reduction)) *same = {t, reduction, bytes};  // drawn twice: the larger
    }
    // Drawn whole somewhere, it goes up whole once: no smaller copy decodes beside it.
    std::erase_if(pending, [&](const Pending& q) {
        return std::any_of(streamed.begin(), streamed.end(), [&](const auto& t) { return t.get() == q.texture; });
    });
    // The copies this frame does not draw make room before anything new
    // decodes, not after: a new screen's pictures do not decode beside all
    // of the old screen's.
    if (!pending.empty() || !streamed.empty()) makeRoom();
    // Each picture decoded ahead keeps its texels until it is drawn and goes
    // up: past the budget, the rest decode one at a time where they are drawn.
    std::size_t bytes = 0, ahead = 0;
    while (ahead < pending.size()) {
        bytes += pending[ahead].bytes;
        if (ahead > 0 && bytes > kDecodeAheadBytes) break;
        ++ahead;
    }
    pending.resize(ahead);
    if (pending.size() < 2 && streamed.empty()) return;  // one decodes where it is drawn
    // Whole pictures decode into their textures; smaller copies straight to
    // their size, kept here until drawn this frame. The largest go first, to
    // as many workers as there are other cores; this thread joins them once
    // its own streaming is done, so the frame waits about as long as its
    // largest picture takes even on two cores.
    std::sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) { return a.bytes > b.bytes; });
    std::vector<std::vector<Color32>> reduced(pending.size());
    std::atomic<std::size_t> next{0};
    auto decodeTheRest = [&pending, &reduced, &next] {
        for (std::size_t i; (i = next.fetch_add(1)) < pending.size();) {
            const Pending& p = pending[i];
            if (p.reduction == Reduction::Whole) p.texture->decode();
            else reduced[i] = p.texture->decodeReduced(reducedSize(p.texture->width(), p.reduction), reducedSize(p.texture->height(), p.reduction));
        }
    };
    const std::size_t otherCores = std::max(1u, std::thread::hardware_concurrency()) - 1;
    std::vector<std::future<void>> workers;
    for (std::size_t w = 0; w < std::min(pending.size(), std::max<std::size_t>(1, otherCores)); ++w)
        workers.push_back(std::async(std::launch::async, decodeTheRest));
    // Meanwhile the whole pictures that read row by row go up from their decoder.
    for (const auto& t : streamed) {
        Entry& entry = entries_[t.get()];
        entry.source = t;
        entry.lastDrawn = frame_;
        entry.announced = true;
        create(entry, *t, Reduction::Whole);
    }
    decodeTheRest();
    for (auto& w : workers) w.get();
    for (std::size_t i = 0; i < pending.size(); ++i)
        if (pending[i].reduction != Reduction::Whole && !reduced[i].empty())
            decodedAhead_[pending[i].texture] = {pending[i].reduction, std::move(reduced[i])};
}

void GpuTextures::sweep() {
    decodedAhead_.clear();  // decoded for a frame that did not draw them after all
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
