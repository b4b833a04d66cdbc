// The colouring game in the game's own scene: an exhibit dropped on the
// easel opens it for that relic, with the relic's introduction on the
// board; swatches, the brush button and strokes change the painted copy;
// back returns to the room as it was; the painting is kept beside the save
// across a restart, "start again" forgets it, and a damaged kept painting
// starts blank.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/sprite.h"
#include "engine/core/texture.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/color_game_play_scene.h"
#include "game/app/game_flow.h"
#include "game/app/museum_game_mode.h"
#include "game/app/shell/localization.h"
#include "game/app/shell/ui_manager.h"
#include "game/data/cultural_relic.h"
#include "game/data/user.h"
#include "game/museum/brush.h"
#include "game/museum/color_picture.h"
#include "game/museum/museum_game_play_scene.h"
#include "game/museum/museum_item.h"
#include "game/restoration/introduce_board.h"
#include "game/roadmap/level_screen.h"
#include "tests/game/level_world.h"
#include "tests/game/road_map_helpers.h"

namespace rv::test {
namespace {

MuseumGamePlayScene& Room(LevelWorld& game) { return *game.Ui().Controller<MuseumGamePlayScene>("MuseumGamePlayScene"); }
ColorGamePlayScene& Colouring(LevelWorld& game) { return *game.Ui().Controller<ColorGamePlayScene>("ColorGamePlayScene"); }
ColorPicture& Picture(LevelWorld& game) { return *Colouring(game)._picture; }
MuseumGameMode* Museum(LevelWorld& game) { return dynamic_cast<MuseumGameMode*>(game.Flow().RunningGameMode()); }

MuseumItem& Exhibit(LevelWorld& game, int relic) {
    for (const auto& item : Room(game).MuseumItems())
        if (item->GetCulturalRelic() && item->GetCulturalRelic()->GetID() == relic) return *item;
    ADD_FAILURE() << "no exhibit for relic " << relic;
    return *Room(game).MuseumItems().front();
}

// The museum opened from the map with relics 0..2 repaired; relic 1 stands
// near the easel, and the room is scrolled to its left end where the easel is.
void OpenRoomAtTheEasel(LevelWorld& game) {
    game.scenario().runFrames(2);
    for (int relic = 0; relic < 3; ++relic) PlayerOf(game).CulturalRelicUnlocked(relic);
    PlayerOf(game).CulturalRelicPositionChanged(1, {-1250, -400, 0});
    StartToMap(game);
    MapOf(game).UnlockButtonFromData(&PlayerOf(game));
    game.Tap(MapOf(game)._museum->object());
    ASSERT_EQ(StateOf(game), "museumscreen");
    game.scenario().runFrames(2);
    // A finger on the bare wall drags the room to its left end.
    game.scenario().press({900, 950}).moveTo({1900, 950}, 30).release();
    game.scenario().runFrames(2);
    ASSERT_NEAR(Room(game).Scroll(), Room(game).ScrollLimit(), 1);
}

// Drags the exhibit onto the easel and lets go; runs until colouring is open.
void DropOnEasel(LevelWorld& game, MuseumItem& item) {
    eng::test::Scenario& s = game.scenario();
    const eng::Vec2 easel = s.screenPointOf(*Room(game)._color);
    s.press(s.screenPointOf(item.object())).moveTo(easel, 20).release();
    ASSERT_TRUE(game.RunUntil([&] { return game.Ui().IsActive("ColorGamePlayScene"); }, 30));
    s.runFrames(2);
}

Brush& Swatch(LevelWorld& game, int index) { return *Colouring(game).Brushes().at(static_cast<std::size_t>(index)); }

// Texels of the painted copy that differ from the unpainted line picture.
int PaintedTexels(ColorPicture& picture) {
    const auto painted = picture.PaintedCopy()->texels();
    const auto lines = picture.LinePicture()->texels();
    int count = 0;
    for (std::size_t i = 0; i < painted.size(); ++i) count += painted[i] == lines[i] ? 0 : 1;
    return count;
}

eng::Color32 CentreTexel(ColorPicture& picture) {
    const eng::Texture& copy = *picture.PaintedCopy();
    return copy.pixel(copy.width() / 2, copy.height() / 2);
}

// Rubs the middle of the picture: down, a few still frames, up.
void Rub(LevelWorld& game) {
    eng::test::Scenario& s = game.scenario();
    const eng::Vec2 centre = s.screenPointOf(Picture(game).object());
    s.press(centre).hold(3).release();
    s.runFrames(1);
}

TEST(ColourScenario, DroppingAnExhibitOnTheEaselOpensColouringWithItsIntroduction) {
    LevelWorld game(-1);
    ASSERT_TRUE(game.loaded()) << game.error();
    OpenRoomAtTheEasel(game);
    if (HasFatalFailure()) return;
    MuseumItem& box = Exhibit(game, 1);
    DropOnEasel(game, box);
    if (HasFatalFailure()) return;

    ASSERT_NE(Museum(game), nullptr);
    EXPECT_TRUE(Museum(game)->IsState(Museum(game)->color));
    EXPECT_FALSE(game.Ui().IsActive("MuseumGamePlayScene"));
    ColorGamePlayScene& colouring = Colouring(game);
    EXPECT_EQ(colouring.GetCulturalRelic(), box.GetCulturalRelic());
    const CulturalRelicData& data = box.GetCulturalRelic()->GetData();
    const auto* image = Picture(game).object().component<eng::Image>();
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->name(), data._colorPicture);
    ASSERT_NE(Picture(game).PaintedCopy(), nullptr);
    EXPECT_EQ(image->renderMaterial()->getTexture("_ColorTex"), Picture(game).PaintedCopy());
    EXPECT_EQ(colouring.Brushes().size(), colouring._colorList.size());

    // The board tells the relic's own story, shown and put away by the book button.
    const std::string introduction = Localization::Of(game.world()).GetText(data._introduce);
    EXPECT_FALSE(introduction.empty());
    IntroduceBoard& board = *colouring._introduceBoard;
    EXPECT_EQ(board._text->component<eng::Text>()->text, introduction);
    EXPECT_FALSE(board.object().activeInHierarchy());
    game.Tap(colouring._introduceButton->object());
    EXPECT_TRUE(board.object().activeInHierarchy());
    game.Tap(colouring._introduceButton->object());
    EXPECT_FALSE(board.object().activeInHierarchy());

    // Back: the room as it was, every exhibit where it stood.
    std::map<int, eng::Vec3> places;
    for (const auto& item : Room(game).MuseumItems())
        places[item->GetCulturalRelic()->GetID()] = item->transform().localPosition();
    const float scroll = Room(game).Scroll();
    PressBack(game);
    EXPECT_EQ(StateOf(game), "museumscreen");
    EXPECT_TRUE(Museum(game)->IsState(Museum(game)->show));
    EXPECT_TRUE(game.Ui().IsActive("MuseumGamePlayScene"));
    EXPECT_FALSE(game.Ui().IsActive("ColorGamePlayScene"));
    EXPECT_FLOAT_EQ(Room(game).Scroll(), scroll);
    for (const auto& item : Room(game).MuseumItems())
        EXPECT_EQ(item->transform().localPosition(), places[item->GetCulturalRelic()->GetID()]);
}

TEST(ColourScenario, SwatchesBrushAndStrokesPaintTheCopy) {
    LevelWorld game(-1);
    ASSERT_TRUE(game.loaded()) << game.error();
    OpenRoomAtTheEasel(game);
    if (HasFatalFailure()) return;
    DropOnEasel(game, Exhibit(game, 0));
    if (HasFatalFailure()) return;
    ColorPicture& picture = Picture(game);

    // No colour chosen yet: rubbing paints nothing (the palette waves instead).
    Rub(game);
    EXPECT_EQ(PaintedTexels(picture), 0);

    game.Tap(Swatch(game, 2).object());
    EXPECT_EQ(picture.CurrentColor(), Swatch(game, 2).Color());
    EXPECT_FLOAT_EQ(picture.BrushSize(), 20);
    Rub(game);
    EXPECT_EQ(CentreTexel(picture), Swatch(game, 2).Color().toColor32());
    const int small = PaintedTexels(picture);
    EXPECT_NEAR(small, 3.14159 * 20 * 20, 150);  // one disc, painted again while the finger stays

    // The brush button: the large dab, then the small one again.
    ColorGamePlayScene& colouring = Colouring(game);
    game.Tap(colouring._brushButton->object());
    EXPECT_EQ(picture.BrushStyle(), EBrushStyle::Circle);
    EXPECT_FLOAT_EQ(picture.BrushSize(), 50);
    game.Tap(Swatch(game, 6).object());
    Rub(game);
    EXPECT_EQ(CentreTexel(picture), Swatch(game, 6).Color().toColor32());
    EXPECT_NEAR(PaintedTexels(picture), 3.14159 * 50 * 50, 300);
    game.Tap(colouring._brushButton->object());
    EXPECT_FLOAT_EQ(picture.BrushSize(), 20);

    // A stroke that moves leaves a trail of dabs.
    eng::test::Scenario& s = game.scenario();
    const eng::Vec2 centre = s.screenPointOf(picture.object());
    const int before = PaintedTexels(picture);
    s.press({centre.x - 200, centre.y + 150}).moveTo({centre.x + 200, centre.y + 150}, 20).release();
    EXPECT_GT(PaintedTexels(picture), before + 20 * 400);
}

// The painting outlives the screen and the run; "start again" forgets it.
TEST(ColourScenario, APaintingIsKeptAcrossARestartAndStartAgainClearsIt) {
    const DataFolder data("colour-kept");
    eng::Color32 paint;
    int painted = 0;
    {
        LevelWorld game(-1, ELaunchStage::Discovery, data.path);
        ASSERT_TRUE(game.loaded()) << game.error();
        OpenRoomAtTheEasel(game);
        if (HasFatalFailure()) return;
        DropOnEasel(game, Exhibit(game, 1));
        if (HasFatalFailure()) return;
        game.Tap(Swatch(game, 0).object());
        Rub(game);
        paint = Swatch(game, 0).Color().toColor32();
        painted = PaintedTexels(Picture(game));
        ASSERT_GT(painted, 0);
        EXPECT_FALSE(Colouring(game).HasUnkeptStrokes());  // kept when the finger lifted
        EXPECT_TRUE(std::filesystem::exists(data.path / "colouring_1.png"));
        PressBack(game);
    }
    {
        LevelWorld again(-1, ELaunchStage::Discovery, data.path);
        ASSERT_TRUE(again.loaded()) << again.error();
        OpenRoomAtTheEasel(again);
        if (HasFatalFailure()) return;
        DropOnEasel(again, Exhibit(again, 1));
        if (HasFatalFailure()) return;
        EXPECT_EQ(CentreTexel(Picture(again)), paint);
        EXPECT_EQ(PaintedTexels(Picture(again)), painted);

        again.Tap(Colouring(again)._resetButton->object());
        EXPECT_EQ(PaintedTexels(Picture(again)), 0);
        EXPECT_FALSE(std::filesystem::exists(data.path / "colouring_1.png"));
    }
    LevelWorld third(-1, ELaunchStage::Discovery, data.path);
    ASSERT_TRUE(third.loaded()) << third.error();
    OpenRoomAtTheEasel(third);
    if (HasFatalFailure()) return;
    DropOnEasel(third, Exhibit(third, 1));
    if (HasFatalFailure()) return;
    EXPECT_EQ(PaintedTexels(Picture(third)), 0);
}

// A kept painting that is not a picture, or not one of the right size: a
// warning, and the picture starts blank and can be painted and kept again.
TEST(ColourScenario, ADamagedKeptPaintingStartsBlank) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not a picture", "this is no picture"},
        {"cut short", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0", 18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DataFolder data("colour-damaged");
        std::filesystem::create_directories(data.path);
        std::ofstream(data.path / "colouring_1.png", std::ios::binary) << c.bytes;
        LevelWorld game(-1, ELaunchStage::Discovery, data.path);
        ASSERT_TRUE(game.loaded()) << game.error();
        OpenRoomAtTheEasel(game);
        if (HasFatalFailure()) return;
        eng::LogCapture log;
        DropOnEasel(game, Exhibit(game, 1));
        if (HasFatalFailure()) return;
        EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "starts blank"));
        EXPECT_EQ(PaintedTexels(Picture(game)), 0);
        game.Tap(Swatch(game, 4).object());
        Rub(game);
        EXPECT_GT(PaintedTexels(Picture(game)), 0);
        EXPECT_GT(std::filesystem::file_size(data.path / "colouring_1.png"), c.bytes.size());
    }
}

}  // namespace
}  // namespace rv::test
