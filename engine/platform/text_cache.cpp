/*
 * Turns strings into textures on first request and hands out the same texture while it stays in
 * use. On a miss, get has font set the shared face to the right size, renders a surface and
 * uploads it. get stamps entries with the frame counter that endFrame advances, and endFrame
 * destroys those left unrequested too long. A pointer from get lasts until its entry is dropped,
 * and the SDL renderer must outlive the cache.
 */
#include "engine/platform/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

namespace {
// Counted in endFrame calls, not seconds: a text last requested at frame 10 goes when the counter
// reaches 131.
constexpr std::uint64_t kKeepUnusedFrames = 120;
}

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) log::error("render", std::string("text rendering unavailable: ") + TTF_GetError());
}

TextCache::~TextCache() {
    for (auto& [key, entry] : texts_) SDL_DestroyTexture(entry.rendered.texture);
    // The font has to be closed while SDL_ttf is still running, and TTF_Quit only balances an
    // initialisation that succeeded.
    if (font_) TTF_CloseFont(font_);
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::font(int pixelSize) {
    // One face for every size: the font covers every script, so each face
    // opened holds its glyph tables (a few hundred KiB); a new size only
    // costs the glyph cache, and labels are rendered once and kept.
    if (!ttfReady_ || fontMissing_) return nullptr;
    if (!font_) {
        font_ = TTF_OpenFontIndex(fontFile_.c_str(), pixelSize, 0);
        if (!font_) {
            // Remembered so that later requests neither try the file again nor repeat the error.
            fontMissing_ = true;
            log::error("render", "cannot open the font " + fontFile_.string() + ": " + TTF_GetError() + "; texts stay blank");
            return nullptr;
        }
        fontSize_ = pixelSize;
    }
    if (pixelSize != fontSize_) {
        if (TTF_SetFontSize(font_, pixelSize) != 0) {
            log::warning("render", "cannot set the font to " + std::to_string(pixelSize) + " pixels: " + TTF_GetError());
            // fontSize_ keeps its old value, so the next request for this size tries again.
            return nullptr;
        }
        fontSize_ = pixelSize;
    }
    return font_;
}

const RenderedText* TextCache::get(const std::string& text, int pixelSize, int wrapWidth, LineAlign align) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    Key key{text, pixelSize, wrapWidth, static_cast<int>(align)};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.rendered;
    }
    TTF_Font* f = font(pixelSize);
    if (!f) return nullptr;
    // The face is shared, so without this a label would take the alignment of the one rendered
    // before it.
    TTF_SetFontWrappedAlign(f, align == LineAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                               : align == LineAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                            : TTF_WRAPPED_ALIGN_RIGHT);
    // A negative width is raised to 0 first, since converting it to unsigned would give a huge
    // wrap width.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                          static_cast<Uint32>(std::max(0, wrapWidth)));
    if (!surface) {
        log::warning("render", std::string("cannot render a text: ") + TTF_GetError());
        return nullptr;
    }
    Entry entry;
    entry.lastUsed = frame_;
    entry.rendered.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.rendered.width = surface->w;
    entry.rendered.height = surface->h;
    SDL_FreeSurface(surface);
    // Nothing is stored on failure, so the next request renders the text anew.
    if (!entry.rendered.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.rendered.texture, SDL_BLENDMODE_BLEND);
    // Drawn 1:1 on whole pixels when upright; smooth while a label is rotated or scaled.
    SDL_SetTextureScaleMode(entry.rendered.texture, SDL_ScaleModeLinear);
    ++renders_;
    // Map nodes do not move, so pointers handed out earlier survive this insertion.
    return &texts_.emplace(std::move(key), entry).first->second.rendered;
}

void TextCache::endFrame() {
    ++frame_;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kKeepUnusedFrames) {
            SDL_DestroyTexture(it->second.rendered.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
