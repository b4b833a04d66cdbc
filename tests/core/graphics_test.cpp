// Colours, textures with upload tracking, sprites and materials.
#include <gtest/gtest.h>

#include "engine/core/color.h"
#include "engine/core/log.h"
#include "engine/core/material.h"
#include "engine/core/sprite.h"
#include "engine/core/texture.h"

namespace {

using eng::Color;
using eng::Color32;
using eng::PixelRect;

TEST(Color, ConvertsBetweenFloatAndBytesWithRounding) {
    // 0.5 * 255 is 127.5, which rounds up to 128 where truncation would give 127.
    EXPECT_EQ((Color{1, 0.5f, 0, 1}.toColor32()), (Color32{255, 128, 0, 255}));
    // 0.1 * 255 is 25.5 and rounds to 26, while 2 and -1 are pulled back to the ends of the byte
    // range.
    EXPECT_EQ((Color{2, -1, 0.1f, 0}.toColor32()), (Color32{255, 0, 26, 0}));  // clamped
    EXPECT_FLOAT_EQ((Color32{0, 51, 255, 102}.toColor().g), 0.2f);
    EXPECT_EQ(eng::lerp(Color::black(), Color::white(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST(Texture, WritesInsideAreTrackedAndWritesOutsideAreSkipped) {
    eng::Texture t(8, 8, {255, 255, 255, 255});
    t.apply();
    EXPECT_EQ(t.takeUploadRegion(), (PixelRect{0, 0, 8, 8}));  // first upload: everything

    eng::LogCapture quiet;
    EXPECT_FALSE(t.setPixel(-1, 5, {0, 0, 0, 0}));
    EXPECT_FALSE(t.setPixel(8, 0, {0, 0, 0, 0}));
    // Refused writes must not widen the pending region, or texels that never changed would be
    // uploaded.
    EXPECT_TRUE(t.pendingRegion().empty());
    const int column = static_cast<int>(-0.5f);  // truncation toward zero: column 0 is written
    EXPECT_TRUE(t.setPixel(column, 5, {1, 2, 3, 4}));
    EXPECT_TRUE(t.setPixel(3, 2, {9, 9, 9, 9}));
    EXPECT_EQ(t.pixel(0, 5), (Color32{1, 2, 3, 4}));
    EXPECT_EQ(t.pixel(-1, 5), (Color32{0, 0, 0, 0}));
    // One rectangle encloses both writes, (0, 5) and (3, 2): columns 0 to 3 and rows 2 to 5, so 4
    // by 4 starting at (0, 2).
    EXPECT_EQ(t.pendingRegion(), (PixelRect{0, 2, 4, 4}));

    // Not visible to the renderer until applied.
    EXPECT_TRUE(t.takeUploadRegion().empty());
    const auto revision = t.revision();
    // Applying hands the pending region over and raises the revision by one; taking the region
    // empties it, so a second take finds nothing.
    t.apply();
    EXPECT_EQ(t.revision(), revision + 1);
    EXPECT_EQ(t.takeUploadRegion(), (PixelRect{0, 2, 4, 4}));
    EXPECT_TRUE(t.takeUploadRegion().empty());
}

TEST(Texture, CopiesAreIndependentAndUnreadableTexturesRefuseAccess) {
    eng::Texture original(4, 2, {10, 20, 30, 40}, "dirt");
    auto copy = original.copy();
    EXPECT_EQ(copy->width(), 4);
    EXPECT_EQ(copy->name(), "dirt");
    copy->setPixel(1, 1, {0, 0, 0, 0});
    EXPECT_EQ(original.pixel(1, 1), (Color32{10, 20, 30, 40}));
    EXPECT_EQ(copy->pixel(1, 1), (Color32{0, 0, 0, 0}));

    original.setReadable(false);
    // Without readability a write reports false and a read yields transparent black instead of the
    // stored texel.
    EXPECT_FALSE(original.setPixel(0, 0, {}));
    EXPECT_EQ(original.pixel(0, 0), (Color32{0, 0, 0, 0}));

    eng::LogCapture capture;
    // 3 by 3 needs 9 texels but gets 4, so the call is refused as a whole and the old size of 4
    // stays.
    copy->assign(3, 3, std::vector<Color32>(4));  // wrong texel count
    EXPECT_EQ(copy->width(), 4);
    EXPECT_TRUE(capture.contains(eng::LogLevel::Error, "does not match"));
}

// A deferred texture decodes on the first look, may drop its copy after
// upload and decode again, and never loses a write.
TEST(Texture, DeferredTexelsDecodeOnFirstNeedAndOnlyUnwrittenCopiesAreDropped) {
    int decodes = 0;
    // Stands in for an image decoder: it is told the size and returns that many texels, and the
    // counter shows how often the texture really asked.
    auto source = [&decodes](int w, int h) -> std::optional<std::vector<Color32>> {
        ++decodes;
        return std::vector<Color32>(static_cast<std::size_t>(w * h), Color32{5, 6, 7, 255});
    };
    auto t = eng::Texture::deferred(3, 2, source, "backdrop");
    EXPECT_EQ(t->width(), 3);
    EXPECT_FALSE(t->hasCpuCopy());
    EXPECT_EQ(decodes, 0);  // knowing the size decodes nothing
    // The first read decodes; the opacity question after it works on the same copy, so the count
    // stays at 1.
    EXPECT_EQ(t->pixel(2, 1), (Color32{5, 6, 7, 255}));
    EXPECT_TRUE(t->opaque());
    EXPECT_EQ(decodes, 1);

    t->releaseCpuCopy();  // what the renderer does after the upload
    EXPECT_FALSE(t->hasCpuCopy());
    EXPECT_EQ(t->texels().size(), 6u);  // read again: decoded again
    EXPECT_EQ(decodes, 2);

    EXPECT_TRUE(t->setPixel(0, 0, {0, 0, 0, 0}));  // a write keeps the copy from now on
    EXPECT_TRUE(t->keepsCpuCopy());
    EXPECT_FALSE(t->opaque());
    // Has no effect after the write: dropping the copy would decode the source again and lose the
    // cleared texel.
    t->releaseCpuCopy();
    EXPECT_EQ(t->pixel(0, 0), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(decodes, 2);

    auto kept = eng::Texture::deferred(2, 2, source);
    kept->setKeepCpuCopy(true);  // a mask or canvas says so before its first upload
    (void)kept->texels();
    kept->releaseCpuCopy();
    EXPECT_TRUE(kept->hasCpuCopy());

    eng::Texture made(2, 2);  // made in code: nothing to decode again from
    made.releaseCpuCopy();
    EXPECT_TRUE(made.hasCpuCopy());

    eng::LogCapture capture;
    // An empty optional is how a source reports failure. The texture then gives up its declared 4
    // by 4 size and reads as transparent.
    auto broken = eng::Texture::deferred(4, 4, [](int, int) { return std::optional<std::vector<Color32>>{}; });
    EXPECT_EQ(broken->pixel(0, 0), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(broken->width(), 0);  // a body that does not decode leaves an empty texture
    // 4 by 4 needs 16 texels and the source delivers 3, so none are kept and the error names the
    // texture.
    auto wrongSize = eng::Texture::deferred(4, 4, [](int, int) { return std::optional(std::vector<Color32>(3)); }, "odd");
    EXPECT_TRUE(wrongSize->texels().empty());
    EXPECT_TRUE(capture.contains(eng::LogLevel::Error, "'odd' decoded to another size"));
}

TEST(Sprite, SizesFollowPixelsPerUnitAndRectanglesStayInsideTheTexture) {
    auto texture = std::make_shared<eng::Texture>(256, 128);
    eng::Sprite sprite(texture, {{0, 0}, {200, 100}}, {0.5f, 0}, 50);
    // 200 by 100 pixels at 50 pixels per unit make 4 by 2 units.
    EXPECT_EQ(sprite.worldSize(), (eng::Vec2{4, 2}));
    // The native size depends on the density too: 50 pixels per unit doubles 200 by 100, while a
    // sprite made by over() keeps the texture's own size.
    EXPECT_EQ(sprite.nativeSize(), (eng::Vec2{400, 200}));
    EXPECT_EQ(eng::Sprite::over(texture)->nativeSize(), (eng::Vec2{256, 128}));

    eng::LogCapture capture;
    eng::Sprite cut(texture, {{200, 100}, {100, 100}});
    // The rectangle would end at (300, 200) in a 256 by 128 texture, so it is cut to 256 - 200 =
    // 56 by 128 - 100 = 28.
    EXPECT_EQ(cut.pixelRect(), (eng::Rect{{200, 100}, {56, 28}}));
    EXPECT_TRUE(capture.contains(eng::LogLevel::Warning, "outside"));
}

TEST(Material, ParametersReadBackAndClonesAreIndependent) {
    eng::Material m("mask");
    auto dirt = std::make_shared<eng::Texture>(2, 2);
    m.setFloat("_Progress", 0.25f);
    m.setColor("_Color", {1, 0, 0, 0.5f});
    m.setTexture("_MaskTex", dirt);
    // Numbers and colours are separate in the clone, but the texture is shared: both materials
    // point to the same object.
    auto mine = m.clone();
    mine->setFloat("_Progress", 1);
    mine->setColor("_Color", Color::black());
    EXPECT_FLOAT_EQ(m.getFloat("_Progress"), 0.25f);
    EXPECT_EQ(m.getColor("_Color"), (Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(mine->getFloat("_Progress"), 1);
    EXPECT_EQ(mine->getTexture("_MaskTex"), dirt);
    // A missing number reads as 0, so only hasFloat can tell it from a parameter that was set to
    // 0.
    EXPECT_FALSE(m.hasFloat("_Missing"));
    EXPECT_FLOAT_EQ(m.getFloat("_Missing"), 0);
    EXPECT_EQ(m.getTexture("_Missing"), nullptr);
}

}  // namespace
