#pragma once
// What a PNG file must show before it reaches the decoder: the signature, a
// header whose dimensions stay within the picture limits, and chunks whose
// lengths fit inside the file, so that a small damaged file can never make
// the decoder reserve more than the picture it describes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace eng {

struct PictureLimits {
    int maxSide = 8192;                     // pixels, either way
    std::int64_t maxPixels = 4096 * 4096;   // width x height
    std::int64_t maxFileBytes = 64 << 20;
};

struct PngHeader {
    int width = 0;
    int height = 0;
};

// The header when the file is fit to decode; none with the reason in *error.
std::optional<PngHeader> checkPng(std::span<const std::uint8_t> bytes, std::string* error,
                                  const PictureLimits& limits = {});

// The bytes a PNG file starts with up to the end of its header chunk.
inline constexpr std::size_t kPngHeaderBytes = 8 + 8 + 13 + 4;
// The header from the start of a file alone (signature, header chunk,
// dimensions within the limits); says nothing about the rest of the file.
std::optional<PngHeader> checkPngHeader(std::span<const std::uint8_t> start, std::string* error,
                                        const PictureLimits& limits = {});

}  // namespace eng
