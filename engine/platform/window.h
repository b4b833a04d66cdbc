#pragma once
// The game's window and its SDL renderer. The renderer is SDL's "opengl" one
// (Mesa's llvmpipe on machines without a GPU); only when that cannot be made
// does the window fall back to SDL's software renderer.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

struct WindowConfig {
    std::string title = "Relic Vale";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = false;
};

// A frame read back from the renderer: RGBA bytes, top row first.
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    std::uint32_t at(int x, int y) const;  // 0xRRGGBBAA
};

class Window {
public:
    // None (and a log line saying why) when no window or renderer can be made.
    static std::unique_ptr<Window> open(const WindowConfig& config);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    const std::string& rendererName() const { return rendererName_; }
    // Drawable size in pixels (the size the world's screen must have).
    ScreenSize outputSize() const;
    // What has been drawn since the last present; read it before presenting.
    FramePixels readPixels() const;
    void present();

private:
    Window() = default;

    SDL_Window* window_ = nullptr;      // owned
    SDL_Renderer* renderer_ = nullptr;  // owned
    std::string rendererName_;
};

// Writes the pixels as a PNG file; false (logged) when it cannot.
bool writePng(const std::filesystem::path& file, const FramePixels& pixels);

}  // namespace eng
