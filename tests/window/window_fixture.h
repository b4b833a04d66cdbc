#pragma once
// A small offscreen window (SDL's offscreen video driver with the opengl
// renderer: the same pixels as a real window, no display needed) and a world
// whose root canvas has no camera, so canvas units are screen pixels with the
// origin at the bottom-left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>

#include "engine/app/headless_app.h"
#include "engine/core/canvas.h"
#include "engine/core/scene_object.h"
#include "engine/platform/scene_renderer.h"
#include "engine/platform/window.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace eng::test {

inline void useOffscreenVideo() {
    static const std::filesystem::path cache = std::filesystem::temp_directory_path() / "relicvale-mesa-cache";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("MESA_SHADER_CACHE_DIR", cache.c_str(), 0);
}

struct Rgb {
    int r, g, b;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class WindowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 200, kHeight = 100;

    void SetUp() override {
        useOffscreenVideo();
        WindowConfig config;
        config.width = kWidth;
        config.height = kHeight;
        window = Window::open(config);
        ASSERT_NE(window, nullptr);
        renderer = std::make_unique<SceneRenderer>(window->renderer());
        canvas = &app.world().createObject("Canvas");
        canvas->addComponent<Canvas>();
        app.runFrame();  // the canvas takes the screen's size
    }

    void TearDown() override { renderer.reset(); }

    // An object with a rectangle of `size` whose bottom-left corner is at pixel `at`.
    SceneObject& placed(const std::string& name, Vec2 at, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject& o = app.world().createObject(name, parent ? parent : canvas);
        Transform& t = o.transform();
        t.makeRect();
        t.setAnchors({0, 0}, {0, 0});
        t.setPivot({0, 0});
        t.setSizeDelta(size);
        t.setAnchoredPosition(at);
        return o;
    }

    Image& image(const std::string& name, Vec2 at, Vec2 size, Color color, SceneObject* parent = nullptr) {
        Image& i = placed(name, at, size, parent).addComponent<Image>();
        i.color = color;
        return i;
    }

    // Runs a frame, draws it and reads it back.
    FramePixels frame() {
        app.runFrame();
        renderer->draw(app.world());
        return window->readPixels();
    }

    // The colour at pixel (x, y) counted from the bottom-left, as touches are.
    static Rgb at(const FramePixels& p, int x, int y) {
        const std::uint32_t v = p.at(x, p.height - 1 - y);
        return {int(v >> 24), int((v >> 16) & 0xff), int((v >> 8) & 0xff)};
    }
    static bool near(Rgb a, Rgb b, int tolerance = 3) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
    Rgb clear() const {
        const Color32 c = renderer->clearColor.toColor32();
        return {c.r, c.g, c.b};
    }

    HeadlessApp app{{1.0f / 60, {kWidth, kHeight}, 1}};
    std::unique_ptr<Window> window;
    std::unique_ptr<SceneRenderer> renderer;
    SceneObject* canvas = nullptr;
};

}  // namespace eng::test
