// Camera, canvas scaling and screen <-> world <-> rectangle conversions.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/canvas.h"
#include "engine/core/screen_space.h"
#include "engine/core/world.h"

namespace eng {
// Case names in test output: "1920x1080".
static void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }
}  // namespace eng

namespace {

using eng::Vec2;
using eng::Vec3;

// A 480x640 screen against a 640x480 reference gives the ratios 0.75 and 4/3. Averaging their
// logarithms at match 0.5 gives sqrt(0.75 * 4/3) = 1, so opposite distortions cancel; a plain
// average would give about 1.04.
TEST(CanvasScaler, ScaleAveragesWidthAndHeightRatiosInLogSpace) {
    eng::World world;
    auto& scaler = world.createObject("S").addComponent<eng::CanvasScaler>();
    EXPECT_EQ(scaler.referenceResolution, (Vec2{1920, 1080}));
    scaler.referenceResolution = {640, 480};
    const eng::ScreenSize portrait{480, 640};
    struct Case {
        eng::CanvasScaler::MatchMode mode;
        float match;
        float scale;
    };
    using M = eng::CanvasScaler::MatchMode;
    // Match 0 takes the width ratio and match 1 the height ratio. Expand gives the smaller ratio
    // and Shrink the larger, although the match value of 0.5 would blend them to 1.
    for (const Case c : {Case{M::MatchWidthOrHeight, 0, 0.75f}, Case{M::MatchWidthOrHeight, 1, 4.0f / 3},
                         Case{M::MatchWidthOrHeight, 0.5f, 1}, Case{M::Expand, 0.5f, 0.75f},
                         Case{M::Shrink, 0.5f, 4.0f / 3}}) {
        scaler.matchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.scaleFor(portrait), c.scale, 1e-5) << "match " << c.match;
    }
}

TEST(Camera, ScreenAndWorldPointsFollowTheOrthographicView) {
    eng::World world;
    auto& camObject = world.createObject("Camera");
    camObject.transform().setLocalPosition({1, 2, -10});
    auto& cam = camObject.addComponent<eng::Camera>();
    EXPECT_EQ(eng::Camera::main(world), &cam);
    // No screen size is set, so the world's default of 1920x1080 applies. The view reaches 5 units
    // above the camera and 5 * 16/9 to its side, which puts the corner at about (9.89, 7).
    const Vec3 topRight = cam.screenToWorldPoint({1920, 1080});
    EXPECT_NEAR(topRight.x, 1 + 5 * 16.0f / 9, 1e-4);
    EXPECT_NEAR(topRight.y, 7, 1e-4);
    const Vec3 back = cam.worldToScreenPoint({1, 2, 5});
    EXPECT_NEAR(back.x, 960, 1e-3);
    EXPECT_NEAR(back.y, 540, 1e-3);
    // z is the distance in front of the camera: 5 - (-10) = 15.
    EXPECT_NEAR(back.z, 15, 1e-4);
    // The main camera lookup skips a disabled camera and gives null when no other is left.
    cam.setEnabled(false);
    EXPECT_EQ(eng::Camera::main(world), nullptr);
}

// A camera-space canvas scaled from 1920x1080 with a full-screen panel and a
// small button, on screens of different sizes and aspect ratios.
class CanvasConversion : public ::testing::TestWithParam<eng::ScreenSize> {
protected:
    // Everything is in place before the frame runs, because that frame sizes the canvas. Anchors
    // at opposite corners with a zero size delta make the panel exactly as large as its parent.
    void SetUp() override {
        world.setScreenSize(GetParam());
        auto& camObject = world.createObject("Main Camera");
        camObject.transform().setLocalPosition({0, 0, -10});
        camera = &camObject.addComponent<eng::Camera>();
        auto& canvasObject = world.createObject("Canvas");
        canvasObject.addComponent<eng::CanvasScaler>().matchWidthOrHeight = 0.5f;
        canvas = &canvasObject.addComponent<eng::Canvas>();
        canvas->camera = *camera;
        panel = &world.createObject("Panel", &canvasObject).transform();
        panel->makeRect();
        panel->setAnchors({0, 0}, {1, 1});
        panel->setSizeDelta({0, 0});
        button = &world.createObject("Button", &panel->object()).transform();
        button->makeRect();
        button->setSizeDelta({200, 100});
        button->setAnchoredPosition({300, -100});
        world.runFrame(0.02f);  // the canvas fits itself to the screen at frame start
    }
    Vec2 screen() const { return {float(GetParam().width), float(GetParam().height)}; }
    // The stretched panel stands in for the canvas. Its size does not depend on the pivot, so a
    // test may move the pivot and still compare against this.
    Vec2 canvasSize() const { return panel->rect().size; }

    eng::World world;
    eng::Camera* camera = nullptr;
    eng::Canvas* canvas = nullptr;
    eng::Transform* panel = nullptr;
    eng::Transform* button = nullptr;
};

// At 1080x2340 the ratios to the 1920x1080 reference are 0.5625 and 2.1667, so the scale is about
// 1.104 and the canvas about 978 x 2120 units.
TEST_P(CanvasConversion, CanvasFillsTheScreenInScaledUnits) {
    const float scale = canvas->scaleFactor();
    EXPECT_NEAR(canvasSize().x, screen().x / scale, 1e-2);
    EXPECT_NEAR(canvasSize().y, screen().y / scale, 1e-2);
    // The panel's corners land on the screen's corners.
    const auto corners = panel->worldCorners();
    const Vec2 bottomLeft = eng::worldToScreenPoint(camera, corners[0]);
    const Vec2 topRight = eng::worldToScreenPoint(camera, corners[2]);
    EXPECT_NEAR(bottomLeft.x, 0, 1e-2);
    EXPECT_NEAR(bottomLeft.y, 0, 1e-2);
    EXPECT_NEAR(topRight.x, screen().x, 1e-2);
    EXPECT_NEAR(topRight.y, screen().y, 1e-2);
}

TEST_P(CanvasConversion, ScreenPointsBecomeLocalPointsMeasuredFromThePivot) {
    const Vec2 centre = screen() * 0.5f;
    auto local = eng::screenPointToLocalPointInRectangle(*panel, centre, camera);
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 0, 1e-2);
    EXPECT_NEAR(local->y, 0, 1e-2);

    // With its pivot in the bottom left corner the panel still covers the screen, but its local
    // origin moves there, so the same screen centre now reads as half the canvas size.
    panel->setPivot({0, 0});
    local = eng::screenPointToLocalPointInRectangle(*panel, centre, camera);
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, canvasSize().x / 2, 1e-2);
    EXPECT_NEAR(local->y, canvasSize().y / 2, 1e-2);

    // Outside the rectangle still converts, unclamped.
    local = eng::screenPointToLocalPointInRectangle(*panel, {-screen().x, 0}, camera);
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, -canvasSize().x, 1e-1);
}

TEST_P(CanvasConversion, ButtonCentreRoundTripsThroughTheScreen) {
    const Vec2 onScreen = eng::worldToScreenPoint(camera, button->position());
    const auto local = eng::screenPointToLocalPointInRectangle(*button, onScreen, camera);
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 0, 1e-2);
    EXPECT_NEAR(local->y, 0, 1e-2);
    EXPECT_TRUE(eng::rectangleContainsScreenPoint(*button, onScreen, camera));
    // The button is 200 units wide, so its edge lies 100 units from the centre. The offsets below
    // are in pixels and need the scale: at 1024x768 it is about 0.616, giving 62.2 pixels just
    // outside and 61.0 just inside.
    const float pixelsPerUnit = canvas->scaleFactor();
    EXPECT_FALSE(eng::rectangleContainsScreenPoint(*button, onScreen + Vec2{101 * pixelsPerUnit, 0}, camera));
    EXPECT_TRUE(eng::rectangleContainsScreenPoint(*button, onScreen + Vec2{99 * pixelsPerUnit, 0}, camera));
    const auto world = eng::screenPointToWorldPointInRectangle(*button, onScreen, camera);
    ASSERT_TRUE(world);
    // Camera z of -10 plus a plane distance of 100 gives 90.
    EXPECT_NEAR(world->z, 90, 1e-3);  // the canvas plane, planeDistance in front of the camera
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasConversion,
                         ::testing::Values(eng::ScreenSize{1920, 1080}, eng::ScreenSize{1024, 768},
                                           eng::ScreenSize{1080, 2340}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // sizes are joined with an x.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// Without a camera or a scaler one unit is one pixel, and the screen centre is the local origin.
// No frame is run, so the canvas must already have its size by the time it is read.
TEST(CanvasConversionWithoutCamera, PixelsAreWorldUnits) {
    eng::World world;
    world.setScreenSize({800, 600});
    auto& canvasObject = world.createObject("Canvas");
    auto& canvas = canvasObject.addComponent<eng::Canvas>();
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1);
    const auto local = eng::screenPointToLocalPointInRectangle(canvasObject.transform(), {400, 300}, nullptr);
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 0, 1e-4);
    EXPECT_EQ(canvasObject.transform().rect().size, (Vec2{800, 600}));
}

}  // namespace
