/*
 * Judges PNG bytes by their structure alone, without inflating anything. The quick check reads the
 * fixed-size start of a file; the full one walks chunk by chunk from the signature to IEND. Both
 * pass the header body to the same dimension test, so they apply the same picture limits. The
 * first failure ends the check, with its reason stored if the caller gave a place for it.
 */
#include "engine/io/png_check.h"

#include <array>
#include <cstring>

namespace eng {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::uint32_t kLargestChunk = 0x7FFFFFFFu;  // the format's own bound

// Most significant byte first, whatever the host's order: 00 00 01 00 gives 256.
std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

std::optional<PngHeader> refuse(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

// The dimensions in a header chunk's body, when they are within the limits.
std::optional<PngHeader> headerOf(const std::uint8_t* body, std::string* error, const PictureLimits& limits) {
    const std::uint32_t width = bigEndian32(body), height = bigEndian32(body + 4);
    if (width == 0 || height == 0) return refuse(error, "the picture has no pixels");
    // The product is taken in 64 bits, as two 32-bit sides could wrap. Under the default limits
    // 8192x2048 just fits, while 8192x8192 passes the side test but has too many pixels. Passing
    // the side test also makes the casts to int below lossless.
    if (width > static_cast<std::uint32_t>(limits.maxSide) || height > static_cast<std::uint32_t>(limits.maxSide) ||
        std::uint64_t{width} * height > static_cast<std::uint64_t>(limits.maxPixels))
        return refuse(error, "the picture is " + std::to_string(width) + "x" + std::to_string(height) +
                                 ", over the limit of " + std::to_string(limits.maxSide) + " per side and " +
                                 std::to_string(limits.maxPixels) + " pixels");
    return PngHeader{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace

std::optional<PngHeader> checkPngHeader(std::span<const std::uint8_t> start, std::string* error, const PictureLimits& limits) {
    // The size test comes first: it covers every fixed offset read below.
    if (start.size() < kPngHeaderBytes || std::memcmp(start.data(), kSignature.data(), kSignature.size()) != 0)
        return refuse(error, "not a PNG file");
    // The length field sits at 8, the type at 12 and the body at 16.
    if (bigEndian32(&start[8]) != 13 || std::memcmp(&start[12], "IHDR", 4) != 0)
        return refuse(error, "the first chunk is not a picture header");
    return headerOf(&start[16], error, limits);
}

std::optional<PngHeader> checkPng(std::span<const std::uint8_t> bytes, std::string* error, const PictureLimits& limits) {
    if (static_cast<std::int64_t>(bytes.size()) > limits.maxFileBytes)
        return refuse(error, "the file has " + std::to_string(bytes.size()) + " bytes, over the limit of " +
                                 std::to_string(limits.maxFileBytes));
    if (bytes.size() < kSignature.size() || std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) != 0)
        return refuse(error, "not a PNG file");

    PngHeader header;
    bool sawHeader = false, sawEnd = false;
    std::uint64_t pictureData = 0;
    std::size_t at = kSignature.size();
    // Each pass moves at least 12 bytes on, so the walk ends at IEND or at a refusal.
    while (!sawEnd) {
        // 12 is a chunk's length, type and checksum fields, 4 bytes each. The subtraction cannot
        // wrap, because at never passes the end.
        if (bytes.size() - at < 12) return refuse(error, "the file ends inside a chunk (truncated)");
        const std::uint32_t length = bigEndian32(&bytes[at]);
        const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        // Compared by subtraction so that a huge length cannot overflow a sum. In a 100-byte file
        // with at = 33, a body may have at most 55 bytes.
        if (length > kLargestChunk || length > bytes.size() - at - 12)
            return refuse(error, "chunk " + type + " claims " + std::to_string(length) + " bytes, but only " +
                                     std::to_string(bytes.size() - at - 12) + " follow (damaged or truncated)");
        const std::uint8_t* body = &bytes[at + 8];
        if (!sawHeader) {
            if (type != "IHDR" || length != 13) return refuse(error, "the first chunk is not a picture header");
            const auto dimensions = headerOf(body, error, limits);
            if (!dimensions) return std::nullopt;
            header = *dimensions;
            sawHeader = true;
        } else if (type == "IDAT") {
            if (length == 0) return refuse(error, "an empty picture data chunk");
            pictureData += length;
        } else if (type == "IEND") {
            // Bytes after this chunk are not looked at.
            sawEnd = true;
        }
        at += 12 + std::size_t{length};
    }
    // Reached when IEND came before any IDAT.
    if (pictureData == 0) return refuse(error, "no picture data");
    return header;
}

}  // namespace eng
