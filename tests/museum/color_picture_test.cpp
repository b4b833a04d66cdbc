// The colouring picture on its own: the dab's shape and size, dabs at and
// past the picture's edges, the brush toggle, "start again" keeping colour
// and dab, transparent black painting nothing, and no dab on the frame the
// finger lifts.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/material.h"
#include "engine/core/scene_object.h"
#include "engine/core/sprite.h"
#include "engine/core/texture.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "game/museum/color_picture.h"
#include "tests/support/scenario.h"

namespace rv {
namespace {

constexpr eng::Color32 kPaper{255, 255, 255, 255};
constexpr eng::Color kRed{1, 0, 0, 1};

class ColorPictureTest : public ::testing::Test {
protected:
    ColorPictureTest() {
        eng::SceneObject& o = s.world().createObject("Picture");
        o.transform().makeRect();
        lines = std::make_shared<eng::Texture>(120, 80, kPaper, "lines");
        o.addComponent<eng::Image>().sprite = eng::Sprite::over(lines);
        picture = &o.addComponent<ColorPicture>();
        picture->_material = std::make_shared<eng::Material>("colouring");
        picture->Init(nullptr);
    }

    int Painted() const {
        int count = 0;
        for (const eng::Color32& t : picture->PaintedCopy()->texels()) count += t == kPaper ? 0 : 1;
        return count;
    }

    eng::test::Scenario s;
    std::shared_ptr<eng::Texture> lines;
    ColorPicture* picture = nullptr;
};

TEST_F(ColorPictureTest, ADabIsADiscOfTheChosenColourAndTheLinePictureStaysUnpainted) {
    ASSERT_NE(picture->PaintedCopy(), nullptr);
    EXPECT_NE(picture->PaintedCopy(), lines);
    const auto* image = picture->object().component<eng::Image>();
    EXPECT_EQ(image->renderMaterial()->getTexture("_ColorTex"), picture->PaintedCopy());
    EXPECT_EQ(picture->object().transform().sizeDelta(), (eng::Vec2{120, 80}));  // one unit, one texel

    picture->PaintAt({0, 0});  // no colour yet
    EXPECT_EQ(Painted(), 0);
    picture->SetCurrentColor(kRed);
    picture->PaintAt({0.5f, 0.5f});
    // Offsets -20 … 19 inside the circle of radius 20 around texel (60, 40).
    int expected = 0;
    for (int dy = -20; dy < 20; ++dy)
        for (int dx = -20; dx < 20; ++dx) expected += dx * dx + dy * dy <= 400 ? 1 : 0;
    EXPECT_EQ(Painted(), expected);
    EXPECT_EQ(picture->PaintedCopy()->pixel(60, 40), (eng::Color32{255, 0, 0, 255}));
    EXPECT_EQ(picture->PaintedCopy()->pixel(60, 61), kPaper);
    EXPECT_EQ(lines->pixel(60, 40), kPaper);
}

// Dabs partly or wholly outside the picture write only the texels inside it.
TEST_F(ColorPictureTest, DabsAtAndPastTheEdgesStayInsideThePicture) {
    picture->SetCurrentColor(kRed);
    picture->ChangeBrushStyle();  // the large dab
    const struct {
        eng::Vec2 at;
        bool paints;
    } cases[] = {
        {{-60, -40}, true}, {{60, 40}, true}, {{-100, 0}, true}, {{0, 85}, true},
        {{-200, 0}, false}, {{0, -500}, false}, {{1e12f, 1e12f}, false}, {{-1e12f, 3}, false},
        {{std::nanf(""), 0}, false}, {{0, INFINITY}, false},
    };
    for (const auto& c : cases) {
        picture->ReInit();
        picture->PaintAt(c.at);
        EXPECT_EQ(Painted() > 0, c.paints) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(picture->PaintedCopy()->width(), 120);
    }
}

TEST_F(ColorPictureTest, BrushToggleStartAgainAndNoColour) {
    EXPECT_EQ(picture->BrushStyle(), EBrushStyle::SmallCircle);
    EXPECT_EQ(picture->ChangeBrushStyle(), EBrushStyle::Circle);
    EXPECT_FLOAT_EQ(picture->BrushSize(), 50);
    EXPECT_EQ(picture->ChangeBrushStyle(), EBrushStyle::SmallCircle);
    EXPECT_FLOAT_EQ(picture->BrushSize(), 20);
    picture->BrushStyle(EBrushStyle::Unknown);
    EXPECT_FLOAT_EQ(picture->BrushSize(), 20);  // Unknown leaves the size alone

    picture->BrushStyle(EBrushStyle::Circle);
    picture->SetCurrentColor(kRed);
    picture->PaintAt({});
    ASSERT_GT(Painted(), 0);
    picture->ReInit();
    EXPECT_EQ(Painted(), 0);
    EXPECT_EQ(picture->CurrentColor(), kRed);
    EXPECT_EQ(picture->BrushStyle(), EBrushStyle::Circle);

    // Transparent black is no colour at all.
    picture->SetCurrentColor(eng::Color::clear());
    picture->PaintAt({});
    EXPECT_EQ(Painted(), 0);
    // A fresh start for a relic: no colour, the small dab.
    picture->SetCurrentColor(kRed);
    picture->Init(nullptr);
    EXPECT_FALSE(picture->HasColor());
    EXPECT_EQ(picture->BrushStyle(), EBrushStyle::SmallCircle);
}

// The frame's touches: only while a pointer is over the picture, and never
// on the frame the finger lifts.
TEST_F(ColorPictureTest, PaintsUnderTheFirstFingerButNotAsItLifts) {
    picture->SetCurrentColor(kRed);
    const eng::Vec2 centre = s.screenPointOf(picture->object());
    TouchControlData touch;
    touch._position = {centre.x, centre.y, 0};
    touch._status = TouchStatus::Down;
    std::vector<TouchControlData> touches{touch};
    EXPECT_FALSE(picture->OnUpdate(touches));  // no pointer over it
    picture->onPointerEnter({});
    touches.front()._status = TouchStatus::Up;
    EXPECT_FALSE(picture->OnUpdate(touches));
    EXPECT_EQ(Painted(), 0);
    touches.front()._status = TouchStatus::Start;
    EXPECT_TRUE(picture->OnUpdate(touches));
    EXPECT_GT(Painted(), 0);
    EXPECT_FALSE(picture->OnUpdate({}));
}

// A kept painting goes back into the copy only if it is the copy's size.
TEST_F(ColorPictureTest, RestoresAKeptPaintingOfTheRightSizeOnly) {
    std::vector<eng::Color32> kept(120 * 80, {1, 2, 3, 255});
    EXPECT_FALSE(picture->RestorePainting(80, 120, kept));
    EXPECT_FALSE(picture->RestorePainting(120, 80, std::span(kept).first(100)));
    EXPECT_EQ(Painted(), 0);
    EXPECT_TRUE(picture->RestorePainting(120, 80, kept));
    EXPECT_EQ(Painted(), 120 * 80);
}

}  // namespace
}  // namespace rv
