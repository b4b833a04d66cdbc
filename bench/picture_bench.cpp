// Decoding the pictures a new screen brings, as the renderer does when they
// are first drawn: the start screen's title (transparent text art, shown at
// two thirds in the default window) and sky (an opaque landscape, shown
// whole), decoded whole, streamed row by row, or straight to a smaller size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/color.h"
#include "engine/core/texture.h"
#include "engine/io/scene_assets.h"

namespace {

const char* const kPictures[] = {RV_BINARY_DIR "/content/art/screens/title_en.png",
                                 RV_BINARY_DIR "/content/art/screens/start_sky.png"};

std::shared_ptr<eng::Texture> openPicture(benchmark::State& state) {
    auto picture = eng::openPngFile(kPictures[state.range(0)]);
    if (!picture) state.SkipWithError("the cooked picture is missing");
    return picture;
}

void labelPixels(benchmark::State& state, const eng::Texture& picture) {
    state.SetLabel(picture.name());
    state.counters["Mpixels/s"] = benchmark::Counter(double(picture.width()) * picture.height() * double(state.iterations()) / 1e6,
                                                     benchmark::Counter::kIsRate);
}

void BM_Picture_DecodeRows(benchmark::State& state) {
    const auto opened = openPicture(state);
    if (!opened) return;
    for (auto _ : state) {
        const auto picture = eng::openPngFile(kPictures[state.range(0)]);
        std::uint32_t sum = 0;
        picture->streamRows([&](int, const eng::Color32* row) { sum += row->a; });
        benchmark::DoNotOptimize(sum);
    }
    labelPixels(state, *opened);
}
BENCHMARK(BM_Picture_DecodeRows)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// range(1): the copy's size in percent of the picture's (50, 67, 75).
void BM_Picture_DecodeReduced(benchmark::State& state) {
    const auto opened = openPicture(state);
    if (!opened) return;
    const int outWidth = (opened->width() * int(state.range(1)) + 99) / 100;
    const int outHeight = (opened->height() * int(state.range(1)) + 99) / 100;
    for (auto _ : state) {
        const auto picture = eng::openPngFile(kPictures[state.range(0)]);
        benchmark::DoNotOptimize(picture->decodeReduced(outWidth, outHeight).data());
    }
    labelPixels(state, *opened);
}
BENCHMARK(BM_Picture_DecodeReduced)->ArgsProduct({{0, 1}, {50, 67, 75}})->Unit(benchmark::kMillisecond);

}  // namespace
