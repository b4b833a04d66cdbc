#pragma once
// Assets that scene files name: sprites (cooked art), textures and
// materials. Art is found by name under the cooked-art folder:
// "ui/back_button" is <art>/ui/back_button.png. A picture's size is read from
// its file when it is first named; its texels are decoded when something
// first needs them (the renderer uploading it, code reading it), so pictures
// nothing shows are never decoded.
// Code can add assets under a name of its own (generated pictures, shared
// materials, test doubles).
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/material.h"
#include "engine/core/sprite.h"
#include "engine/core/texture.h"

namespace eng {

// How much of a picture's file is read when the picture is first named.
enum class PictureOpening {
    Whole,       // read and checked whole: a damaged file is refused at once (scene loading)
    HeaderOnly,  // its header only (names met while frames run); the rest is checked when it decodes
};

class AssetLibrary {
public:
    AssetLibrary() = default;
    explicit AssetLibrary(std::filesystem::path artFolder) : artFolder_(std::move(artFolder)) {}

    const std::filesystem::path& artFolder() const { return artFolder_; }

    // None if there is no such asset (or the picture's header cannot be
    // read; that is logged). A picture whose body fails to decode later
    // becomes an empty texture (logged) and shows nothing. A sprite covers its whole picture with the pivot centred.
    std::shared_ptr<Sprite> sprite(std::string_view name, PictureOpening opening = PictureOpening::Whole);
    std::shared_ptr<Texture> texture(std::string_view name, PictureOpening opening = PictureOpening::Whole);
    std::shared_ptr<Material> material(std::string_view name);
    // Why the picture of that name could not be used (empty when it could,
    // or was never tried): names the file and the reason.
    std::string_view failure(std::string_view name) const;

    void addSprite(std::string name, std::shared_ptr<Sprite> sprite);
    void addTexture(std::string name, std::shared_ptr<Texture> texture);
    void addMaterial(std::string name, std::shared_ptr<Material> material);

private:
    std::filesystem::path artFolder_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
    std::map<std::string, std::string, std::less<>> failures_;
};

// Decodes a PNG file into a texture (bottom row first); none on failure,
// which is logged naming the file. The file is checked before it is decoded
// (dimensions within the picture limits, chunks within the file), and
// running out of memory is a failure like any other.
std::shared_ptr<Texture> decodePngFile(const std::filesystem::path& file, std::string* error = nullptr);
// A texture of the PNG file's size that decodes it on first need (see
// Texture::deferred). The file is read and checked now, as decodePngFile
// checks it, so a damaged or oversized picture is refused at once (logged
// naming the file; the reason also in *error); only decoding waits.
// With HeaderOnly only the header is read now; a file damaged past it is
// refused (logged) when the picture decodes, and then shows nothing.
std::shared_ptr<Texture> openPngFile(const std::filesystem::path& file, std::string* error = nullptr,
                                     PictureOpening opening = PictureOpening::Whole);

// Decodes PNG bytes (a download, say) into a texture named `name`. Pictures
// wider or taller than `maxSide` are refused from their header, before any
// pixel is decoded; none on failure, with the reason in `error`.
std::shared_ptr<Texture> decodePngBytes(std::span<const unsigned char> bytes, int maxSide, std::string name,
                                        std::string* error = nullptr);

}  // namespace eng
