#pragma once
// A small window on the offscreen video driver, for benchmarks that time
// uploads through a real renderer without showing anything.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/platform/window.h"

namespace rvbench {

inline std::unique_ptr<eng::Window> openOffscreenWindow() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("MESA_SHADER_CACHE_DIR", (std::filesystem::temp_directory_path() / "relicvale-mesa-cache").c_str(), 0);
    eng::log::setMinimumLevel(eng::LogLevel::Warning);
    eng::WindowConfig config;
    config.width = 64;
    config.height = 64;
    return eng::Window::open(config);
}

}  // namespace rvbench
