// The one place that compiles the PNG writer.
#include <fstream>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include "engine/core/log.h"
#include "engine/platform/window.h"

namespace eng {

bool writePng(const std::filesystem::path& file, const FramePixels& pixels) {
    // The encoder gets a bare pointer, so a short buffer would be read past its end: 2 by 3 pixels
    // need 24 bytes.
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.rgba.size() < std::size_t(pixels.width) * pixels.height * 4) {
        log::warning("window", "no frame to write to " + file.string());
        return false;
    }
    std::vector<unsigned char> png;
    auto append = [](void* context, void* data, int size) {
        // The bytes are copied out because the buffer behind data belongs to the encoder.
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    // Encoded in memory first: opening the file truncates it, so a failed encode leaves an
    // existing file as it was.
    if (!stbi_write_png_to_func(append, &png, pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4)) {
        log::warning("window", "cannot encode the frame as PNG");
        return false;
    }
    // No folders are made: a mistyped path is reported, not silently created.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open also ends here, since it leaves the stream in an error state.
    if (!out) {
        log::warning("window", "cannot write " + file.string());
        return false;
    }
    log::info("window", "wrote " + file.string());
    return true;
}

}  // namespace eng
