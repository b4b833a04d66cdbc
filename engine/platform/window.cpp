/*
 * Opens the SDL window with its renderer, reads frames back and presents them. Window::open starts
 * the video subsystem, refuses a hidden driver nobody asked for, then makes the window and the
 * renderer; a failure at one of these steps is logged and gives null. Once the Window object
 * exists, its destructor undoes whatever was made so far, so later early returns need no clean-up
 * of their own.
 */
#include "engine/platform/window.h"

#include <SDL.h>

#include <cstring>


#include "engine/core/log.h"
#include "engine/platform/leak_check.h"

namespace eng {

namespace {

// Driver positions depend on how SDL was built, so the index is looked up by name at run time.
// Returns -1 when no driver has that name.
int driverIndex(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

SDL_Renderer* makeRenderer(SDL_Window* window, bool vsync) {
    // SDL only batches draw calls on its own when no driver is forced; ask for it.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    const Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (const int gl = driverIndex("opengl"); gl >= 0) {
        // A listed driver can still fail to start, for example without a usable GL context, so
        // this failure also leads to the software renderer.
        if (SDL_Renderer* r = SDL_CreateRenderer(window, gl, SDL_RENDERER_ACCELERATED | sync)) return r;
        log::warning("window", std::string("the opengl renderer is unavailable: ") + SDL_GetError());
    } else {
        log::warning("window", "SDL offers no opengl renderer");
    }
    log::warning("window", "falling back to the software renderer; animation will be slow");
    // If no driver is named "software" the index is -1, which lets SDL pick the first one that
    // fits the flags. vsync is not requested on this path.
    return SDL_CreateRenderer(window, driverIndex("software"), SDL_RENDERER_SOFTWARE);
}

// Without a display SDL quietly falls back to a driver whose windows nobody
// sees; a game would then run on unseen. Only a caller who asks for such a
// driver (SDL_VIDEODRIVER, as tests and screenshot runs do) gets one.
bool invisibleWithoutAsking() {
    // Null until SDL's video subsystem is up, so this check has to follow SDL_InitSubSystem.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    return invisible && !SDL_getenv("SDL_VIDEODRIVER");
}

}  // namespace

std::uint32_t FramePixels::at(int x, int y) const {
    // Also covers the empty frame of a failed read, whose width and height are 0.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Rows are packed at four bytes a pixel: in a 1280 wide frame, (2, 1) starts at byte (1280 +
    // 2) * 4 = 5128.
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::unique_ptr<Window> Window::open(const WindowConfig& config) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::error("window", std::string("no video: ") + SDL_GetError());
        return nullptr;
    }
    if (invisibleWithoutAsking()) {
        log::error("window", "there is no display to show a window on (none found through DISPLAY or WAYLAND_DISPLAY)");
        // No Window exists yet whose destructor would do this.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                  config.height, flags);
    if (!w->window_) {
        // Without GL the window itself may refuse the flag; the software renderer needs none.
        w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                      config.height, flags & ~Uint32(SDL_WINDOW_OPENGL));
    }
    if (!w->window_) {
        log::error("window", std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    w->renderer_ = makeRenderer(w->window_, config.vsync);
    if (!w->renderer_) {
        log::error("window", std::string("no renderer at all: ") + SDL_GetError());
        // Destroying w here closes the window that was already opened.
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w->renderer_, &info);
    w->rendererName_ = info.name ? info.name : "";
    // SDL's default for fills and lines is no blending, which would ignore their alpha.
    SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
    keepLibrariesLoadedForLeakChecks();
    log::info("window", "drawing with the " + w->rendererName_ + " renderer through the " +
                            SDL_GetCurrentVideoDriver() + " video driver");
    return w;
}

Window::~Window() {
    // The renderer draws into the window, so it goes first, and the subsystems stop last.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

ScreenSize Window::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // If SDL reports no size the zeros become 1 by 1, so callers can divide by either side.
    return {std::max(1, w), std::max(1, h)};
}

FramePixels Window::readPixels() const {
    FramePixels pixels;
    const ScreenSize size = outputSize();
    pixels.width = size.width;
    pixels.height = size.height;
    pixels.rgba.resize(static_cast<std::size_t>(size.width) * size.height * 4);
    // RGBA32 names the byte order R, G, B, A in memory on any machine, which is the order
    // FramePixels::at reads. The pitch of width * 4 leaves no padding between rows.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.rgba.data(), size.width * 4) != 0) {
        log::warning("window", std::string("cannot read the frame back: ") + SDL_GetError());
        return {};
    }
    return pixels;
}

// SDL does not keep the drawn picture usable after this, so the next frame must be drawn in full.
void Window::present() { SDL_RenderPresent(renderer_); }

}  // namespace eng
