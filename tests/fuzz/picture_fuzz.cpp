// Pictures as the game decodes them: any bytes give a texture within the
// size cap or none. The decoder reads files, so the input is written to a
// file of this process first.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/texture.h"
#include "engine/io/scene_assets.h"
#include "fuzz_support.h"

namespace {

const std::filesystem::path& scratchFile() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("relicvale-picture-fuzz-" + std::to_string(::getpid()) + ".png");
    return path;
}

}  // namespace

RV_FUZZ_SILENT_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    if (auto texture = eng::decodePngFile(scratchFile())) {
        if (texture->width() <= 0 || texture->height() <= 0) __builtin_trap();
    }
    return 0;
}
