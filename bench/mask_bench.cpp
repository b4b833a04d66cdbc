// One rubbed frame of one scratch-off mask with three dirt layers: the disc
// is cleared, the clean share asked, the composite of the dirt layers made
// again for the rubbed rectangle and that rectangle uploaded to the GPU
// (SDL's offscreen video driver with the opengl renderer).
//
// BM_Mask_RubLiteral is the same frame done the straightforward way, kept as
// the baseline: every offset of the brush square tested texel by texel, every
// texel of the copy counted for the clean share, and the whole picture
// composited and uploaded. Its counter "ratio" is literal ÷ ours, measured in
// the same run.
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
#include "engine/platform/gpu_textures.h"
#include "engine/platform/material_compositor.h"
#include "engine/platform/window.h"
#include "engine/ui/image.h"
#include "game/restoration/mask_picture.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kBrush = rv::MaskPicture::kDefaultBrushSize;
constexpr float kStep = 6;  // texels the finger moves per frame

std::shared_ptr<eng::Texture> piecePicture(int size) {
    auto t = std::make_shared<eng::Texture>(size, size, eng::Color32{180, 120, 70, 255}, "piece");
    // A round piece: the corners are not part of it.
    const float r = size / 2.0f;
    auto texels = t->editTexels({0, 0, size, size});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((x - r) * (x - r) + (y - r) * (y - r) > r * r) texels[static_cast<std::size_t>(y) * size + x] = {};
    t->apply();
    return t;
}

std::shared_ptr<eng::Material> threeLayers() {
    auto m = std::make_shared<eng::Material>("dirt", "dirt");
    for (const char* factor : {"_DustFactor", "_RockFactor", "_DirtyFactor"}) m->setFloat(factor, 1);
    auto pebbles = std::make_shared<eng::Texture>(16, 16, eng::Color32{120, 110, 100, 255});
    pebbles->setPixel(3, 4, {90, 80, 70, 255});
    pebbles->apply();
    m->setTexture("_RockTex", pebbles);
    return m;
}

class RubFrames {
public:
    explicit RubFrames(int size) : size_(size) {
        window_ = rvbench::openOffscreenWindow();
        if (window_) gpu_ = std::make_unique<eng::GpuTextures>(window_->renderer());
        eng::SceneObject& o = world_.createObject("Piece");
        o.transform().makeRect();
        image_ = &o.addComponent<eng::Image>();
        image_->sprite = eng::Sprite::over(piecePicture(size));
        mask_ = &o.addComponent<rv::MaskPicture>();
        mask_->_material = threeLayers();
        mask_->Init();
        restart();
    }

    double area = 0;
    bool ready() const { return gpu_ != nullptr; }

    // One frame; the finger sweeps the piece row by row, always onto texels
    // still dirty. Returns the frame's time in seconds.
    double frame(bool literal) {
        if (y_ > size_ / 2.0f) restart();
        const eng::Vec2 at{x_, y_};
        x_ += kStep;
        if (x_ > size_ / 2.0f) x_ = -size_ / 2.0f, y_ += 2 * kBrush;

        const auto start = Clock::now();
        bool clean = false;
        if (literal) {
            stampLiteral(at);
            clean = countLiteral() > 0.99f;
        } else {
            mask_->RubAt(at);
            clean = mask_->CleanPercentage(mask_->NeedCleanPercentage());
        }
        benchmark::DoNotOptimize(clean);
        if (auto composite = compositor_.composite(image_->id(), *image_->renderMaterial(), image_->sprite->texture()))
            benchmark::DoNotOptimize(gpu_->get(composite));
        area += double(compositor_.lastTexels());
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

private:
    // A fresh copy, first composited and uploaded whole (outside the timing).
    void restart() {
        mask_->IsActive(true);
        mask_->ReInit();
        mask_->RubAt({-size_ / 2.0f - kBrush, 0});  // picks the dust layer, changes nothing
        if (auto composite = compositor_.composite(image_->id(), *image_->renderMaterial(), image_->sprite->texture()))
            gpu_->get(composite);
        x_ = -size_ / 2.0f;
        y_ = -size_ / 2.0f + kBrush;
    }

    void stampLiteral(eng::Vec2 at) {
        eng::Texture& copy = *mask_->CopyTexture();
        const float w = float(copy.width()), h = float(copy.height());
        for (float dx = -kBrush; dx < kBrush; dx += 1)
            for (float dy = -kBrush; dy < kBrush; dy += 1)
                if (dx * dx + dy * dy <= kBrush * kBrush)
                    copy.setPixel(int(at.x + dx + w / 2), int(at.y + dy + h / 2), {0, 0, 0, 0});
        copy.editTexels({0, 0, copy.width(), copy.height()});  // the whole copy goes up
        copy.apply();
    }

    float countLiteral() const {
        std::int64_t cleared = 0, kept = 0;
        for (const eng::Color32& t : mask_->CopyTexture()->texels()) (t.a <= 0 ? cleared : kept) += 1;
        return float(cleared) / float(cleared + kept);
    }

    int size_;
    std::unique_ptr<eng::Window> window_;
    std::unique_ptr<eng::GpuTextures> gpu_;
    eng::World world_;
    eng::Image* image_ = nullptr;
    rv::MaskPicture* mask_ = nullptr;
    eng::MaterialCompositor compositor_;
    float x_ = 0, y_ = 0;
};

void BM_Mask_Rub(benchmark::State& state) {
    RubFrames frames(static_cast<int>(state.range(0)));
    if (!frames.ready()) return state.SkipWithError("no offscreen window");
    for (auto _ : state) state.SetIterationTime(frames.frame(false));
    state.counters["texels"] = frames.area / double(state.iterations());  // composited per frame
}
BENCHMARK(BM_Mask_Rub)->Arg(512)->Arg(2048)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Mask_RubLiteral(benchmark::State& state) {
    RubFrames frames(static_cast<int>(state.range(0)));
    if (!frames.ready()) return state.SkipWithError("no offscreen window");
    double literal = 0;
    std::int64_t count = 0;
    for (auto _ : state) {
        const double t = frames.frame(true);
        state.SetIterationTime(t);
        literal += t;
        ++count;
    }
    RubFrames ours(static_cast<int>(state.range(0)));
    double mine = 0;
    constexpr int kOurs = 400;
    for (int i = 0; i < kOurs; ++i) mine += ours.frame(false);
    state.counters["ratio"] = (literal / double(count)) / (mine / kOurs);
}
BENCHMARK(BM_Mask_RubLiteral)->Arg(512)->Arg(2048)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
