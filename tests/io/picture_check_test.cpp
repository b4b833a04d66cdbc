// Pictures as a damaged install or a future download may hand them over:
// the file is checked before the decoder sees it, and what is refused is a
// clear error that names the file.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/png_check.h"
#include "engine/io/scene_assets.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "engine/ui/ui_scene_types.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Computes the checksum that closes a PNG chunk, over the bytes from `from` to the end of data, so
// the caller can skip what it must not cover.
std::uint32_t crc32(const Bytes& data, std::size_t from) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < data.size(); ++i) {
        crc ^= data[i];
        // The subtraction yields a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends the most significant byte first, the order PNG uses for its integers and zlib for its
// closing checksum.
void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A chunk whose length field says `claimed` (the real length unless given).
void chunk(Bytes& out, const char* type, const Bytes& body, std::int64_t claimed = -1) {
    // A false claim changes this field alone. The body and checksum stay true, so a refusal comes
    // from the length and not from a bad checksum.
    put32(out, claimed < 0 ? static_cast<std::uint32_t>(body.size()) : static_cast<std::uint32_t>(claimed));
    // Taken after the length field, because the checksum covers the type and body but not the
    // length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(out, start));
}

Bytes header(std::uint32_t width, std::uint32_t height) {
    Bytes body;
    put32(body, width);
    put32(body, height);
    for (std::uint8_t b : {8, 6, 0, 0, 0}) body.push_back(b);  // 8-bit RGBA
    return body;
}

// The rows of a small RGBA picture as one stored (uncompressed) zlib block.
Bytes pixelData(int width, int height) {
    Bytes raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x)
            for (std::uint8_t c : {std::uint8_t(200), std::uint8_t(120), std::uint8_t(40), std::uint8_t(255)}) raw.push_back(c);
    }
    Bytes z{0x78, 0x01, 0x01};
    // A stored block holds its length in 16 bits, so the rows must stay below 65536 bytes. A 3 × 2
    // picture needs 2 × (1 + 3 × 4) = 26.
    const auto n = static_cast<std::uint16_t>(raw.size());
    // The length and its complement go in low byte first, unlike put32: 26 becomes 1A 00 E5 FF.
    for (std::uint8_t b : {std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(~n), std::uint8_t(~n >> 8)}) z.push_back(b);
    z.insert(z.end(), raw.begin(), raw.end());
    // Adler-32 over the uncompressed rows: a sums the bytes starting from 1, b sums the successive
    // values of a, and b ends up in the high half.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);
    return z;
}

// Describes a picture and the ways to spoil it; the defaults give a valid one. Width and height
// change the header alone, as the pixel data is always that of a 3 × 2 picture, so a huge size
// still makes a tiny file.
struct PngParts {
    std::uint32_t width = 3, height = 2;
    // Signed and 64 bits wide, so that -1 can mean the real length while a claim such as
    // 0xFFFFFFF0 stays positive.
    std::int64_t dataClaims = -1;  // the data chunk's length field
    bool emptyDataChunk = false;
    bool withEnd = true;
};

Bytes png(const PngParts& p) {
    Bytes out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    chunk(out, "IHDR", header(p.width, p.height));
    // Comes before the real data chunk, so the file is refused for the empty chunk although its
    // pixels follow.
    if (p.emptyDataChunk) chunk(out, "IDAT", {});
    chunk(out, "IDAT", pixelData(3, 2), p.dataClaims);
    if (p.withEnd) chunk(out, "IEND", {});
    return out;
}

TEST(PictureCheck, RefusesWhatCouldMakeTheDecoderReserveMoreThanThePicture) {
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;  // empty: accepted
    };
    Bytes noisy(3000, 0x5A);
    // The two size limits are tested apart: 9000 × 2 is few pixels with one side too long, while
    // 8000 × 8000 passes on each side but has 64 million pixels.
    const Case cases[] = {
        {"a good picture", png({}), ""},
        {"wider than the limit", png({.width = 9000, .height = 2}), "over the limit"},
        {"within each side but too many pixels", png({.width = 8000, .height = 8000}), "over the limit"},
        {"no pixels", png({.width = 0, .height = 2}), "no pixels"},
        {"a 3 KB file whose data chunk claims 2 GB", png({.dataClaims = 0x7FFFFFF0}), "claims"},
        {"a chunk length beyond the format's bound", png({.dataClaims = 0xFFFFFFF0u}), "claims"},
        {"an empty data chunk", png({.emptyDataChunk = true}), "empty picture data"},
        {"cut off before its end", png({.withEnd = false}), "truncated"},
        {"not a picture", noisy, "not a PNG"},
        {"only the signature", Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, "truncated"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto checked = checkPng(c.bytes, &error);
        if (std::string(c.reason).empty()) {
            ASSERT_TRUE(checked) << c.what << ": " << error;
            EXPECT_EQ(checked->width, 3);
            EXPECT_EQ(checked->height, 2);
        } else {
            EXPECT_FALSE(checked) << c.what;
            // Matching part of the message makes sure the file was refused for the intended reason
            // and not by some other check.
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        }
    }
}

class DamagedPictures : public ::testing::Test {
protected:
    void SetUp() override {
        art_ = fs::path(RV_BINARY_DIR) / "test-scratch" / "pictures" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an earlier run left, so a stale picture cannot be loaded in place of a new
        // one.
        fs::remove_all(art_);
        fs::create_directories(art_);
    }
    void write(const std::string& name, const Bytes& bytes) {
        std::ofstream(art_ / (name + ".png"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    fs::path art_;
};

TEST_F(DamagedPictures, ADamagedPictureIsAContentErrorNamingTheFile) {
    write("good", png({}));
    write("huge", png({.width = 8192, .height = 8192}));
    write("lying", png({.dataClaims = 0x7FFFFFF0}));
    AssetLibrary assets(art_);
    ASSERT_TRUE(assets.sprite("good"));
    // The colour is the one pixelData writes for each pixel, so this shows that the handmade file
    // really decodes and the refusals below are not caused by a faulty builder.
    EXPECT_EQ(assets.sprite("good")->texture()->pixel(0, 0), (Color32{200, 120, 40, 255}));

    SceneTypes types;
    // The scene text below names an Image component, so the types are registered before anything
    // is loaded.
    addCoreSceneTypes(types);
    addUiSceneTypes(types);
    const SceneLoader loader(types, assets, art_);
    for (const char* name : {"huge", "lying"}) {
        // A new world for each name lets the final count speak for this load alone.
        World world;
        LogCapture log;
        const std::string json = std::string(R"({"format":1,"root":{"name":"A","components":[{"type":"Image","fields":{"sprite":")") +
                                 name + R"("}}]}})";
        const SceneLoadResult result = loader.loadText(world, json, "screen.json");
        EXPECT_FALSE(result) << name;
        // The message leads from the scene file through the object path to the component and
        // field, so the faulty reference can be found.
        EXPECT_NE(result.error.find("screen.json: /A: Image.sprite"), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(std::string(name) + ".png"), std::string::npos) << "names the file: " << result.error;
        // A failed load must not leave a half-built scene: object A counts as well.
        EXPECT_EQ(world.objectCount(), 0u);
    }
}

}  // namespace
}  // namespace eng
