// Pictures decoded ahead of need: once, on a worker, handed over at a frame
// start or as soon as they are needed, and never into a texture that is gone
// or already has its texels.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/texture.h"
#include "engine/core/world.h"
#include "engine/io/decode_ahead.h"

namespace eng {
namespace {

struct CountedSource {
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<bool>> offThread = std::make_shared<std::atomic<bool>>(false);

    // A 4 × 2 picture of one colour, or a failed decode.
    std::shared_ptr<Texture> picture(Color32 colour, bool fails = false) const {
        const std::thread::id owner = std::this_thread::get_id();
        return Texture::deferred(4, 2, [=, calls = calls, offThread = offThread](int w, int h) -> std::optional<std::vector<Color32>> {
            ++*calls;
            if (std::this_thread::get_id() != owner) *offThread = true;
            if (fails) return std::nullopt;
            return std::vector<Color32>(static_cast<std::size_t>(w * h), colour);
        });
    }
};

class DecodeAheadTest : public ::testing::Test {
protected:
    DecodeAheadTest() : ahead(world.addSystem<DecodeAhead>()) {}

    World world;
    DecodeAhead& ahead;
    CountedSource source;
};

TEST_F(DecodeAheadTest, APictureAskedForIsDecodedOnceOnAWorkerAndHandedOverAtAFrameStart) {
    const Color32 red{200, 10, 10, 255};
    auto picture = source.picture(red);
    ahead.request(picture);
    ahead.request(picture);  // asked twice: decoded once
    for (int frame = 0; frame < 1000 && ahead.pending() > 0; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.runFrame(1.0f / 60);
    }
    ASSERT_EQ(ahead.pending(), 0u);
    EXPECT_TRUE(picture->hasCpuCopy());
    EXPECT_TRUE(picture->opaque());
    EXPECT_EQ(picture->pixel(3, 1), red);
    EXPECT_EQ(*source.calls, 1);
    EXPECT_TRUE(*source.offThread);
    ahead.request(picture);  // in memory now: nothing to do
    EXPECT_EQ(ahead.pending(), 0u);
}

TEST_F(DecodeAheadTest, APictureNeededBeforeItsFrameWaitsForItsWorkerInsteadOfDecodingAgain) {
    const Color32 clear{0, 0, 0, 0};
    auto picture = source.picture(clear);
    ahead.request(picture);
    ahead.collect(*picture);
    EXPECT_TRUE(picture->hasCpuCopy());
    EXPECT_FALSE(picture->opaque());
    EXPECT_EQ(picture->texels().size(), 8u);
    EXPECT_EQ(*source.calls, 1);
    ahead.collect(*picture);  // nothing under way any more
    EXPECT_EQ(*source.calls, 1);
}

TEST_F(DecodeAheadTest, AFailedDecodeLeavesThePictureEmptyAndAFreedOneTakesNothing) {
    auto failing = source.picture({}, true);
    auto freed = source.picture({1, 2, 3, 255});
    ahead.request(failing);
    ahead.request(freed);
    freed.reset();
    ahead.collect(*failing);
    EXPECT_EQ(failing->width(), 0);  // as after decoding it here
    EXPECT_TRUE(failing->texels().empty());
    for (int frame = 0; frame < 1000 && ahead.pending() > 0; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.runFrame(1.0f / 60);
    }
    EXPECT_EQ(ahead.pending(), 0u);
}

// Texels decoded meanwhile on the texture's own thread win; a decode of
// another size is not taken (the picture decodes again when read).
TEST(TextureAdoptDecoded, KeepsTexelsAlreadyInMemoryAndRefusesAnotherSize) {
    int calls = 0;
    auto picture = Texture::deferred(2, 2, [&](int w, int h) -> std::optional<std::vector<Color32>> {
        ++calls;
        return std::vector<Color32>(static_cast<std::size_t>(w * h), Color32{9, 9, 9, 255});
    });
    picture->adoptDecoded(std::vector<Color32>(3, Color32{1, 1, 1, 255}));
    EXPECT_FALSE(picture->hasCpuCopy());
    EXPECT_EQ(picture->pixel(0, 0), (Color32{9, 9, 9, 255}));
    EXPECT_EQ(calls, 1);
    picture->adoptDecoded(std::vector<Color32>(4, Color32{1, 1, 1, 255}));
    EXPECT_EQ(picture->pixel(0, 0), (Color32{9, 9, 9, 255}));
    EXPECT_FALSE(picture->detachedDecode());  // nothing left to decode
}

}  // namespace
}  // namespace eng
