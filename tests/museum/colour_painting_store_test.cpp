// Kept colourings: a round trip keeps every texel the right way up, ids
// outside the catalogue never name a file, a read-only store writes
// nothing, and forgetting removes the file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/texture.h"
#include "game/museum/colour_painting_store.h"

namespace rv {
namespace {

namespace fs = std::filesystem;

struct Folder {
    Folder() : path(fs::temp_directory_path() / ("rv-colouring-" + std::to_string(::getpid()))) { fs::remove_all(path); }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// Every texel different, so a flipped or shifted picture shows.
eng::Texture Painting(int width, int height) {
    eng::Texture t(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            t.setPixel(x, y, {static_cast<std::uint8_t>(x * 9), static_cast<std::uint8_t>(y * 7),
                              static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(255 - y)});
    return t;
}

TEST(ColourPaintingStore, KeepsAPaintingTexelForTexelAndForgetsIt) {
    const Folder folder;
    const ColourPaintingStore store(folder.path, 12);
    const eng::Texture painting = Painting(30, 20);
    ASSERT_TRUE(store.Save(11, painting));
    const auto kept = store.Load(11, 30, 20);
    ASSERT_TRUE(kept.has_value());
    ASSERT_EQ(kept->texels.size(), painting.texels().size());
    EXPECT_TRUE(std::equal(kept->texels.begin(), kept->texels.end(), painting.texels().begin()));
    // Saved again over the old file, no temporary file stays behind.
    ASSERT_TRUE(store.Save(11, Painting(30, 20)));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);

    eng::LogCapture log;
    EXPECT_FALSE(store.Load(11, 31, 20).has_value());  // another picture's size
    EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "starts blank"));
    EXPECT_TRUE(store.Clear(11));
    EXPECT_FALSE(fs::exists(folder.path / "colouring_11.png"));
    EXPECT_FALSE(store.Load(11, 30, 20).has_value());
    EXPECT_TRUE(store.Clear(11));  // nothing to forget is no failure
}

TEST(ColourPaintingStore, RefusesIdsOutsideTheCatalogueAndWritesNothingWhenReadOnly) {
    const Folder folder;
    const ColourPaintingStore store(folder.path, 12);
    const eng::Texture painting = Painting(4, 4);
    eng::LogCapture log;
    for (const int id : {-1, 12, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(store.PathOf(id).has_value());
        EXPECT_FALSE(store.Save(id, painting));
        EXPECT_FALSE(store.Load(id, 4, 4).has_value());
        EXPECT_FALSE(store.Clear(id));
    }
    EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "not in the catalogue"));
    EXPECT_FALSE(fs::exists(folder.path));

    const ColourPaintingStore readOnly(folder.path, 12, false);
    EXPECT_FALSE(readOnly.Save(0, painting));
    EXPECT_FALSE(fs::exists(folder.path));
    ASSERT_TRUE(store.Save(0, painting));
    EXPECT_TRUE(readOnly.Load(0, 4, 4).has_value());
    EXPECT_FALSE(readOnly.Clear(0));
    EXPECT_TRUE(fs::exists(folder.path / "colouring_0.png"));
}

}  // namespace
}  // namespace rv
