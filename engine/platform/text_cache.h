#pragma once
// Text labels rendered by SDL_ttf into textures, kept while they are drawn.
// Glyphs are rendered white; the renderer tints them with the label's colour,
// so a colour fade reuses one texture. One font covers every language the
// game shows (Latin, accented Latin, Chinese).
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace eng {

inline const std::filesystem::path kDefaultFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

enum class LineAlign { Left, Center, Right };

struct RenderedText {
    SDL_Texture* texture = nullptr;  // owned by the cache
    int width = 0, height = 0;       // pixels
};

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile = kDefaultFontFile);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The text at `pixelSize`, wrapped at `wrapWidth` pixels (0: one line per
    // line break). Null for empty text, or when the font is missing (logged once).
    const RenderedText* get(const std::string& text, int pixelSize, int wrapWidth, LineAlign align);
    // Drops what has not been drawn for a while (texts that change every frame).
    void endFrame();

    std::size_t size() const { return texts_.size(); }
    std::uint64_t renders() const { return renders_; }

private:
    using Key = std::tuple<std::string, int, int, int>;
    struct Entry {
        RenderedText rendered;
        std::uint64_t lastUsed = 0;
    };
    TTF_Font* font(int pixelSize);

    SDL_Renderer* renderer_;
    std::filesystem::path fontFile_;
    bool ttfReady_ = false;
    bool fontMissing_ = false;
    TTF_Font* font_ = nullptr;  // owned; set to fontSize_ pixels
    int fontSize_ = 0;
    std::map<Key, Entry> texts_;
    std::uint64_t frame_ = 0;
    std::uint64_t renders_ = 0;
};

}  // namespace eng
