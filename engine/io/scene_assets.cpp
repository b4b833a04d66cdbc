#include "engine/io/scene_assets.h"

#include <array>
#include <cstring>
#include <fstream>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "engine/io/png_check.h"

#include <png.h>

namespace eng {
namespace {

// Asset names are paths below the art folder; nothing may climb out of it.
bool safeAssetName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    const std::filesystem::path path{std::string(name)};
    for (const auto& part : path)
        if (part == ".." || part == ".") return false;
    return true;
}

// Decodes bytes that checkPng has passed, straight into the texture's texels
// (a negative row stride writes the last row first: textures start at the
// bottom row), so decoding needs the picture's memory once and a few rows,
// not a second whole copy to flip. Running out of memory is a failure like
// any other: it never leaves the loader as an exception.
std::shared_ptr<Texture> decodeChecked(std::span<const std::uint8_t> bytes, std::string name, std::string& why) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        why = std::string("cannot decode the picture (") + image.message + ")";
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    static_assert(sizeof(Color32) == 4);
    const auto width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    try {
        std::vector<Color32> texels(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
        if (!png_image_finish_read(&image, nullptr, texels.data(), -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image)), nullptr)) {
            why = std::string("cannot decode the picture (") + image.message + ")";
            png_image_free(&image);
            return nullptr;
        }
        // Made empty and then given the texels, so the picture is not allocated twice.
        auto texture = std::make_shared<Texture>(0, 0, Color32{0, 0, 0, 0}, std::move(name));
        texture->assign(width, height, std::move(texels));
        return texture;
    } catch (const std::bad_alloc&) {
        png_image_free(&image);
        why = "not enough memory to decode it";
        return nullptr;
    }
}

// Rows straight from libpng to whatever takes them (a shrink, an upload in
// bands): the whole picture is never in memory. Only the plain layout the
// content is cooked in (8-bit RGB or RGBA, not interlaced, no colour-space
// chunk that the whole decode would apply) streams; for anything else
// `streamable` comes back false and the caller decodes whole.
struct PngReader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    std::string error;
};

void readPngBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    if (count > reader->bytes.size() - reader->at) png_error(png, "the picture ends early");
    std::memcpy(out, reader->bytes.data() + reader->at, count);
    reader->at += count;
}

void keepPngError(png_structp png, png_const_charp message) {
    static_cast<PngReader*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

// The part between setjmp and a libpng error holds nothing that needs
// destroying: a row sink is only called between rows, never from inside libpng.
struct RowSink {
    void (*take)(void* context, int pngRow, const Color32* row);
    void* context;
};

bool readPngRows(png_structp png, png_infop info, int width, int height, Color32* row, RowSink sink, bool& streamable) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_sig_bytes(png, 0);
    png_read_info(png, info);
    const int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
    streamable = depth == 8 && (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGB_ALPHA) &&
                 png_get_interlace_type(png, info) == PNG_INTERLACE_NONE &&
                 !png_get_valid(png, info, PNG_INFO_gAMA | PNG_INFO_sRGB | PNG_INFO_iCCP | PNG_INFO_cHRM | PNG_INFO_tRNS) &&
                 int(png_get_image_width(png, info)) == width && int(png_get_image_height(png, info)) == height;
    if (!streamable) return false;
    if (type == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
        sink.take(sink.context, y, row);
    }
    png_read_end(png, nullptr);
    return true;
}

bool decodeCheckedRows(std::span<const std::uint8_t> bytes, int width, int height, const TexelRow& take, std::string& why,
                       bool& streamable) {
    streamable = true;
    PngReader reader;
    reader.bytes = bytes;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, keepPngError, ignorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        why = "not enough memory to decode it";
        return false;
    }
    png_set_read_fn(png, &reader, readPngBytes);
#if defined(PNG_IGNORE_ADLER32)
    // Each chunk's CRC already covers the compressed bytes, so a damaged
    // file is still refused; the stream's own checksum only costs time.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    bool read = false;
    try {
        std::vector<Color32> row(static_cast<std::size_t>(width));
        struct Context {
            const TexelRow& take;
            int height;
        } context{take, height};
        // The file's first row is the top one: textures start at the bottom.
        const RowSink sink{[](void* c, int pngRow, const Color32* texels) {
                               auto& ctx = *static_cast<Context*>(c);
                               ctx.take(ctx.height - 1 - pngRow, texels);
                           },
                           &context};
        read = readPngRows(png, info, width, height, row.data(), sink, streamable);
        if (!read && streamable) why = "cannot decode the picture (" + (reader.error.empty() ? std::string("damaged") : reader.error) + ")";
    } catch (const std::bad_alloc&) {
        why = "not enough memory to decode it";
        read = false;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return read;
}

}  // namespace

std::shared_ptr<Texture> decodePngFile(const std::filesystem::path& file, std::string* error) {
    auto refuse = [&](const std::string& why) -> std::shared_ptr<Texture> {
        const std::string text = file.string() + ": cannot use picture (" + why + ")";
        log::error("assets", text);
        if (error) *error = text;
        return nullptr;
    };
    const ReadOutcome read = readWholeFile(file);
    if (!read.ok()) return refuse(read.error);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(read.content.data()), read.content.size());
    std::string why;
    if (!checkPng(bytes, &why)) return refuse(why);
    auto texture = decodeChecked(bytes, file.stem().string(), why);
    return texture ? texture : refuse(why);
}

std::shared_ptr<Texture> decodePngBytes(std::span<const unsigned char> bytes, int maxSide, std::string name,
                                        std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<Texture> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return fail("no picture data");
    // The sides as the header claims them, to say so when they are over the limit.
    PictureLimits any;
    any.maxSide = std::numeric_limits<int>::max();
    any.maxPixels = std::numeric_limits<std::int64_t>::max();
    const auto header = bytes.size() < kPngHeaderBytes ? std::nullopt : checkPngHeader(bytes.first(kPngHeaderBytes), nullptr, any);
    if (!header) return fail("not a PNG picture");
    const int width = header->width, height = header->height;
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide)
        return fail("the picture claims " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels, more than " + std::to_string(maxSide) + " on a side");
    // The chunks too: a small damaged download must not make the decoder
    // reserve more than the picture it describes.
    PictureLimits limits;
    limits.maxSide = maxSide;
    std::string why;
    if (!checkPng(bytes, &why, limits)) return fail(why);
    auto texture = decodeChecked(bytes, std::move(name), why);
    return texture ? texture : fail(why);
}

namespace {

std::optional<PngHeader> readPngHeader(const std::filesystem::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    std::array<std::uint8_t, kPngHeaderBytes> start{};
    if (!in.read(reinterpret_cast<char*>(start.data()), static_cast<std::streamsize>(start.size()))) {
        why = in.is_open() ? "the file ends inside its header (truncated)" : "cannot open the file";
        return std::nullopt;
    }
    return checkPngHeader(start, &why);
}

}  // namespace

std::shared_ptr<Texture> openPngFile(const std::filesystem::path& file, std::string* error, PictureOpening opening) {
    // The file is read and its chunks checked now (cheap: nothing is
    // inflated), or only its header; the picture decodes when something first
    // looks at its texels, and decoding checks the whole file again.
    auto refuse = [&](const std::string& why) -> std::shared_ptr<Texture> {
        const std::string text = file.string() + ": cannot use picture (" + why + ")";
        log::error("assets", text);
        if (error) *error = text;
        return nullptr;
    };
    std::string why;
    std::optional<PngHeader> header;
    if (opening == PictureOpening::HeaderOnly) {
        header = readPngHeader(file, why);
    } else {
        const ReadOutcome read = readWholeFile(file);
        if (!read.ok()) return refuse(read.error);
        header = checkPng(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(read.content.data()), read.content.size()), &why);
    }
    if (!header) return refuse(why);
    const int width = header->width, height = header->height;
    auto decode = [file](int expectedWidth, int expectedHeight) -> std::optional<std::vector<Color32>> {
        log::debug("assets", "decoding " + file.filename().string());
        auto decoded = decodePngFile(file);
        if (!decoded) return std::nullopt;
        if (decoded->width() != expectedWidth || decoded->height() != expectedHeight) {
            log::error("assets", file.string() + ": picture changed size since it was opened");
            return std::nullopt;
        }
        return decoded->takeTexels();
    };
    auto decodeRows = [file](int expectedWidth, int expectedHeight, const TexelRow& take) {
        log::debug("assets", "decoding " + file.filename().string() + " row by row");
        auto refuse = [&](const std::string& why) {
            log::error("assets", file.string() + ": cannot use picture (" + why + ")");
            return false;
        };
        const ReadOutcome read = readWholeFile(file);
        if (!read.ok()) return refuse(read.error);
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(read.content.data()), read.content.size());
        std::string why;
        const auto header = checkPng(bytes, &why);
        if (!header) return refuse(why);
        if (header->width != expectedWidth || header->height != expectedHeight) {
            log::error("assets", file.string() + ": picture changed size since it was opened");
            return false;
        }
        bool streamable = true;
        if (decodeCheckedRows(bytes, expectedWidth, expectedHeight, take, why, streamable)) return true;
        if (streamable) return refuse(why);
        // Another layout: whole, then handed over row by row.
        auto whole = decodeChecked(bytes, file.stem().string(), why);
        if (!whole) return refuse(why);
        const std::span<const Color32> texels = whole->texels();
        for (int y = 0; y < expectedHeight; ++y) take(y, texels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(expectedWidth));
        return true;
    };
    return Texture::deferred(width, height, std::move(decode), file.stem().string(), std::move(decodeRows));
}

std::shared_ptr<Texture> AssetLibrary::texture(std::string_view name, PictureOpening opening) {
    if (auto found = textures_.find(name); found != textures_.end()) return found->second;
    if (artFolder_.empty() || !safeAssetName(name)) return nullptr;
    const std::filesystem::path file = artFolder_ / (std::string(name) + ".png");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    std::string error;
    auto decoded = openPngFile(file, &error, opening);
    if (!decoded) failures_[std::string(name)] = std::move(error);
    if (decoded) {
        decoded->setName(std::string(name));
        textures_.emplace(std::string(name), decoded);
    }
    return decoded;
}

std::string_view AssetLibrary::failure(std::string_view name) const {
    const auto found = failures_.find(name);
    return found != failures_.end() ? std::string_view(found->second) : std::string_view();
}

std::shared_ptr<Sprite> AssetLibrary::sprite(std::string_view name, PictureOpening opening) {
    if (auto found = sprites_.find(name); found != sprites_.end()) return found->second;
    auto picture = texture(name, opening);
    if (!picture) return nullptr;
    auto made = std::make_shared<Sprite>(picture, Rect{{0, 0}, {float(picture->width()), float(picture->height())}},
                                         Vec2{0.5f, 0.5f}, Sprite::kDefaultPixelsPerUnit, std::string(name));
    sprites_.emplace(std::string(name), made);
    return made;
}

std::shared_ptr<Material> AssetLibrary::material(std::string_view name) {
    const auto found = materials_.find(name);
    return found != materials_.end() ? found->second : nullptr;
}

void AssetLibrary::addSprite(std::string name, std::shared_ptr<Sprite> sprite) {
    sprites_[std::move(name)] = std::move(sprite);
}
void AssetLibrary::addTexture(std::string name, std::shared_ptr<Texture> texture) {
    textures_[std::move(name)] = std::move(texture);
}
void AssetLibrary::addMaterial(std::string name, std::shared_ptr<Material> material) {
    materials_[std::move(name)] = std::move(material);
}

}  // namespace eng
