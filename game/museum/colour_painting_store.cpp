/*
 * Keeps one PNG per relic with the child's painting, so that it can be loaded, saved or cleared by
 * relic id. OfGame builds a store from the running game's managers, and Load, Save and Clear all
 * get their file through PathOf, which turns away ids outside the catalogue. Failures are reported
 * through return values, most with a log line, so a caller can carry on with a blank picture.
 */
#include "game/museum/colour_painting_store.h"

#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/texture.h"
#include "engine/io/file.h"
#include "engine/io/scene_assets.h"
#include "game/data/cultural_relic_center.h"
#include "game/data/game_data_manager.h"

// Only this file writes PNG in the game's libraries; kept private to it.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace rv {

namespace {
constexpr const char* kLog = "colouring";
// A kept painting is the size of a relic's picture; anything far bigger is not one.
constexpr int kMaxSide = 4096;

std::string Relic(int id) { return "relic " + std::to_string(id); }
}  // namespace

ColourPaintingStore::ColourPaintingStore(std::filesystem::path folder, int relicCount, bool canWrite)
    : _folder(std::move(folder)), _relicCount(relicCount), _canWrite(canWrite) {}

// Empty while either manager is absent. Folder, relic count and permission to write are read once
// here, so a store held for long does not notice later changes.
std::optional<ColourPaintingStore> ColourPaintingStore::OfGame() {
    if (!GameDataManager::Exist() || !CulturalRelicCenter::Exist()) return std::nullopt;
    const GameDataManager& save = *GameDataManager::Instance();
    return ColourPaintingStore(save.GetDataPath(), CulturalRelicCenter::Instance()->GetCulturalRelicsCount(),
                               save.CanSave());
}

// Valid ids run from 0 to _relicCount - 1: with 10 relics, 9 gives colouring_9.png and 10 is
// refused with a warning.
std::optional<std::filesystem::path> ColourPaintingStore::PathOf(int relicId) const {
    if (relicId < 0 || relicId >= _relicCount) {
        eng::log::warning(kLog, Relic(relicId) + " is not in the catalogue (0 to " + std::to_string(_relicCount - 1) +
                                    "); its colouring is not kept");
        return std::nullopt;
    }
    return _folder / ("colouring_" + std::to_string(relicId) + ".png");
}

std::optional<KeptPainting> ColourPaintingStore::Load(int relicId, int width, int height) const {
    const auto path = PathOf(relicId);
    if (!path) return std::nullopt;
    const eng::ReadOutcome read = eng::readWholeFile(*path);
    // A missing file is the normal state of a relic not yet coloured, hence a debug line and not a
    // warning.
    if (read.missing()) {
        eng::log::debug(kLog, "no colouring of " + Relic(relicId) + " kept yet; it starts blank");
        return std::nullopt;
    }
    if (!read.ok()) {
        eng::log::warning(kLog, "the colouring of " + Relic(relicId) + " could not be read (" + read.error +
                                    "); it starts blank");
        return std::nullopt;
    }
    std::string error;
    const auto* bytes = reinterpret_cast<const unsigned char*>(read.content.data());
    auto picture = eng::decodePngBytes({bytes, read.content.size()}, kMaxSide, path->filename().string(), &error);
    if (!picture) {
        eng::log::warning(kLog, "the colouring of " + Relic(relicId) + " in " + path->string() + " is damaged (" +
                                    error + "); it starts blank");
        return std::nullopt;
    }
    // The size must match exactly, as texels are not rescaled: a 512x256 painting is dropped for a
    // 512x512 picture. ColorPicture::RestorePainting refuses a mismatch too.
    if (picture->width() != width || picture->height() != height) {
        eng::log::warning(kLog, "the colouring of " + Relic(relicId) + " is " + std::to_string(picture->width()) + "x" +
                                    std::to_string(picture->height()) + ", its picture " + std::to_string(width) + "x" +
                                    std::to_string(height) + "; it starts blank");
        return std::nullopt;
    }
    const auto texels = picture->texels();
    return KeptPainting{width, height, {texels.begin(), texels.end()}};
}

// The path is worked out first, so a bad id is logged even when writing is off. With writing off,
// Save returns false without a message of its own.
bool ColourPaintingStore::Save(int relicId, const eng::Texture& painting) const {
    const auto path = PathOf(relicId);
    if (!path || !_canWrite) return false;
    const int width = painting.width(), height = painting.height();
    const auto texels = painting.texels();
    // Guards the pointer arithmetic below: a height of 0 would put the last row before the buffer,
    // and too few texels would let the encoder read past it.
    if (width <= 0 || height <= 0 || texels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    std::string png;
    // Captures nothing, so that it converts to the plain function pointer the encoder takes; the
    // string travels through the context argument.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    // PNG rows run from the top; the texture's from the bottom.
    const auto* last = reinterpret_cast<const unsigned char*>(texels.data() + static_cast<std::size_t>(height - 1) * width);
    // The negative stride makes the encoder walk upwards from the last row. At 4 by 3 texels a row
    // is 16 bytes, so rows are read at byte offsets 32, 16 and 0.
    if (stbi_write_png_to_func(append, &png, width, height, 4, last, -width * 4) == 0) {
        eng::log::error(kLog, "could not encode the colouring of " + Relic(relicId));
        return false;
    }
    std::error_code ec;
    // The error code is not looked at here, since a folder that could not be made shows up as a
    // failed write below.
    std::filesystem::create_directories(_folder, ec);
    eng::removeStaleTemporaries(*path);
    const eng::WriteOutcome written = eng::writeFileAtomically(*path, png);
    if (!written) {
        eng::log::error(kLog, "could not keep the colouring of " + Relic(relicId) + " (" + written.error + ")");
        return false;
    }
    return true;
}

bool ColourPaintingStore::Clear(int relicId) const {
    const auto path = PathOf(relicId);
    if (!path || !_canWrite) return false;
    std::error_code ec;
    // Removing a file that does not exist sets no error, so clearing a relic without a painting
    // returns true.
    std::filesystem::remove(*path, ec);
    if (ec) {
        eng::log::error(kLog, "could not forget the colouring of " + Relic(relicId) + " (" + ec.message() + ")");
        return false;
    }
    return true;
}

}  // namespace rv
