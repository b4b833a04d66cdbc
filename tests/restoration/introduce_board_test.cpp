// The introduction board: its text, drawn behind the stage until it is
// brought to the front once (with a canvas of its own), or hidden until then
// (without one).
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/restoration/introduce_board.h"
#include "tests/restoration/restoration_fixture.h"

namespace rv::test {
namespace {

// A board with a text child on its own stage. canvas stays null when ownCanvas is false, so tests
// may use it only after Board(true).
struct Board {
    explicit Board(bool ownCanvas) {
        eng::SceneObject& o = stage.rect("Board", {960, 540}, {500, 500});
        if (ownCanvas) canvas = &o.addComponent<eng::Canvas>();
        board = &o.addComponent<IntroduceBoard>();
        text = &stage.rect("Text", {0, 0}, {400, 400}, &o).addComponent<eng::Text>();
        // The board reaches its text through this object reference, which must be set before Init.
        board->_text = text->object().ref();
    }
    StageCanvas stage;
    eng::Canvas* canvas = nullptr;
    IntroduceBoard* board = nullptr;
    eng::Text* text = nullptr;
};

TEST(IntroduceBoard, WithItsOwnCanvasItWaitsBehindAndComesToTheFrontOnce) {
    Board b(true);
    b.board->Init("A big bronze pot");
    EXPECT_EQ(b.text->text, "A big bronze pot");
    EXPECT_TRUE(b.board->object().activeSelf());
    b.board->OnUpdate();
    EXPECT_TRUE(b.canvas->overrideSorting);
    // Order -1 sorts the board below content of order 0; ChangeState raises it to 1, above that
    // content.
    EXPECT_EQ(b.canvas->sortingOrder, -1);
    b.board->ChangeState();
    EXPECT_EQ(b.canvas->sortingOrder, 1);
    EXPECT_EQ(b.board->ShowStep(), IntroduceBoard::EShowStep::ReadyToShow);
    // 5 is a value the board does not set in this test, so finding it again shows that neither
    // call wrote to the canvas.
    b.canvas->sortingOrder = 5;  // a second call does nothing
    b.board->ChangeState();
    b.board->OnUpdate();
    EXPECT_EQ(b.canvas->sortingOrder, 5);
}

TEST(IntroduceBoard, WithoutACanvasItIsHiddenUntilShown) {
    Board b(false);
    b.board->Init("Une grande marmite");
    EXPECT_EQ(b.text->text, "Une grande marmite");
    EXPECT_FALSE(b.board->object().activeSelf());
    EXPECT_FALSE(b.board->IsShowRequested());
    b.board->ChangeState();
    EXPECT_TRUE(b.board->object().activeSelf());
    EXPECT_TRUE(b.board->IsShowRequested());
}

TEST(IntroduceBoard, WithoutATextItStaysAsAuthored) {
    Board b(false);
    // Without a text Init must leave the board alone: it is not hidden, as it is in the test
    // above, and its step stays Unknown.
    b.board->_text = {};
    b.board->Init("ignored");
    EXPECT_TRUE(b.board->object().activeSelf());
    EXPECT_EQ(b.text->text, "");
    EXPECT_EQ(b.board->ShowStep(), IntroduceBoard::EShowStep::Unknown);
}

}  // namespace
}  // namespace rv::test
