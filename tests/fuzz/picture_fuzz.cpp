// Pictures as the game decodes them: any bytes give a texture within the
// limits or none. The bytes go through the same checks and decoder as the
// game's picture files; the side limit is kept small (as for downloaded
// pictures) so that one execution stays short.
#include <span>

#include "engine/core/texture.h"
#include "engine/io/scene_assets.h"
#include "fuzz_support.h"

RV_FUZZ_SILENT_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr int kMaxSide = 1024;
    if (auto texture = eng::decodePngBytes(std::span<const unsigned char>(data, size), kMaxSide, "fuzz")) {
        if (texture->width() <= 0 || texture->height() <= 0 || texture->width() > kMaxSide || texture->height() > kMaxSide)
            __builtin_trap();
    }
    return 0;
}
