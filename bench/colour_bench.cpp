// One painted frame of the colouring game at the size of a relic's line
// picture: the dab stamped into the painted copy, the line picture
// composited over it again for the changed rectangle, and that rectangle
// uploaded to the GPU (SDL's offscreen video driver with the opengl
// renderer). The finger moves across the picture as a child's would.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/offscreen_window.h"
#include "engine/core/log.h"
#include "engine/core/material.h"
#include "engine/core/scene_object.h"
#include "engine/core/sprite.h"
#include "engine/core/world.h"
#include "engine/io/scene_assets.h"
#include "engine/platform/gpu_textures.h"
#include "engine/platform/material_compositor.h"
#include "engine/platform/window.h"
#include "engine/ui/image.h"
#include "game/museum/color_picture.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kStep = 6;  // texels the finger moves per frame

class StrokeFrames {
public:
    explicit StrokeFrames(rv::EBrushStyle style) {
        window_ = rvbench::openOffscreenWindow();
        if (window_) gpu_ = std::make_unique<eng::GpuTextures>(window_->renderer());
        auto lines = eng::decodePngFile(RV_BINARY_DIR "/content/art/relics/bronze_cauldron/line.png");
        if (!lines) return;
        eng::SceneObject& o = world_.createObject("Picture");
        o.transform().makeRect();
        image_ = &o.addComponent<eng::Image>();
        image_->sprite = eng::Sprite::over(lines);
        picture_ = &o.addComponent<rv::ColorPicture>();
        picture_->_material = std::make_shared<eng::Material>("colouring", "colouring");
        picture_->Init(nullptr);
        picture_->BrushStyle(style);
        picture_->SetCurrentColor({0.9f, 0.3f, 0.25f, 1});
        size_ = static_cast<float>(lines->width());
        composite();
        x_ = -size_ / 2, y_ = -size_ / 2;
    }

    bool ready() const { return gpu_ != nullptr && picture_ != nullptr; }

    // One painted frame; returns its time in seconds.
    double frame() {
        const eng::Vec2 at{x_, y_};
        x_ += kStep;
        if (x_ > size_ / 2) x_ = -size_ / 2, y_ += 2 * picture_->BrushSize();
        if (y_ > size_ / 2) y_ = -size_ / 2;
        const auto start = Clock::now();
        picture_->PaintAt(at);
        composite();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

private:
    void composite() {
        if (auto result = compositor_.composite(image_->id(), *image_->renderMaterial(), image_->sprite->texture()))
            benchmark::DoNotOptimize(gpu_->get(result));
    }

    std::unique_ptr<eng::Window> window_;
    std::unique_ptr<eng::GpuTextures> gpu_;
    eng::World world_;
    eng::Image* image_ = nullptr;
    rv::ColorPicture* picture_ = nullptr;
    eng::MaterialCompositor compositor_;
    float size_ = 0, x_ = 0, y_ = 0;
};

void BM_Colour_Stroke(benchmark::State& state) {
    StrokeFrames frames(static_cast<rv::EBrushStyle>(state.range(0)));
    if (!frames.ready()) return state.SkipWithError("no offscreen window or no cooked line picture");
    for (auto _ : state) state.SetIterationTime(frames.frame());
}
// 0: the small dab, 1: the large one.
BENCHMARK(BM_Colour_Stroke)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
