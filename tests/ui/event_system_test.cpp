#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "tests/ui/ui_scene.h"

namespace eng {
namespace {

using Journal = std::vector<std::string>;

TEST(PointerRaycast, AnswersEveryHitTopmostFirst) {
    test::UiScene ui;
    SceneObject& back = ui.graphic("Back", {0, 0}, {400, 400});
    SceneObject& front = ui.graphic("Front", {0, 0}, {200, 200});
    SceneObject& child = ui.graphic("Child", {0, 0}, {100, 100}, &back);
    (void)child;
    auto names = [&](Vec2 p) {
        Journal out;
        for (const PointerHit& hit : raycastAll(ui.world, ui.screenOf(p))) out.push_back(hit.object->name());
        return out;
    };
    // Later sibling (Front) draws above Back's subtree.
    EXPECT_EQ(names({0, 0}), (Journal{"Front", "Child", "Back"}));
    EXPECT_EQ(names({150, 0}), (Journal{"Back"}));
    EXPECT_TRUE(names({300, 0}).empty());

    // Invisible still catches; hit-testing off does not.
    front.component<Graphic>()->color = Color::clear();
    EXPECT_EQ(names({0, 0}).front(), "Front");
    front.component<Graphic>()->raycastTarget = false;
    EXPECT_EQ(names({0, 0}).front(), "Child");

    // Without a raycaster on the canvas nothing is hit-testable.
    ui.canvasObject->component<PointerRaycaster>()->setEnabled(false);
    EXPECT_TRUE(names({0, 0}).empty());
    (void)back;
}

TEST(PointerRaycast, HigherSortingOrderWinsOverHierarchy) {
    test::UiScene ui;
    SceneObject& low = ui.graphic("Low", {0, 0}, {200, 200});
    SceneObject& overlay = ui.graphic("Overlay", {0, 0}, {200, 200});
    (void)low;
    auto& inner = ui.graphic("Popup", {0, 0}, {200, 200}, &overlay);
    (void)inner;
    overlay.setFirstSibling();
    auto& canvas = overlay.addComponent<Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingOrder = 5;
    EXPECT_EQ(raycastTopmost(ui.world, ui.screenOf({0, 0}))->name(), "Popup");
}

TEST(PointerEvents, TapGivesEnterDownUpClickExitInOrder) {
    test::UiScene ui;
    SceneObject& panel = ui.graphic("Panel", {0, 0}, {600, 600});
    SceneObject& button = ui.graphic("Button", {0, 0}, {200, 200}, &panel);
    ui.record(panel);
    ui.record(button);
    ui.tap(ui.screenOf(button));
    // The innermost object handles down/up/click; enter and exit walk the chain.
    EXPECT_EQ(ui.take(), (Journal{"Button:enter", "Panel:enter", "Button:down", "Button:up", "Button:click",
                                  "Button:exit", "Panel:exit"}));
}

TEST(PointerEvents, SlidingOffAndBackOnKeepsThePress) {
    test::UiScene ui;  // nothing here handles drags
    SceneObject& a = ui.graphic("A", {-300, 0}, {200, 200});
    SceneObject& b = ui.graphic("B", {300, 0}, {200, 200});
    ui.record(a);
    ui.record(b);
    ui.fingers->fingerDown(0, ui.screenOf(a));
    ui.frame();
    ui.fingers->fingerMove(0, ui.screenOf(b));
    ui.frame();
    ui.fingers->fingerMove(0, ui.screenOf(a));
    ui.frame();
    ui.fingers->fingerUp(0);
    ui.frame();
    EXPECT_EQ(ui.take(), (Journal{"A:enter", "A:down", "A:exit", "B:enter", "B:exit", "A:enter", "A:up", "A:click",
                                  "A:exit"}));

    // Lifting off the press target: up, no click; the other object only sees hover.
    ui.fingers->fingerDown(0, ui.screenOf(a));
    ui.frame();
    ui.fingers->fingerMove(0, ui.screenOf(b));
    ui.frame();
    ui.fingers->fingerUp(0);
    ui.frame();
    EXPECT_EQ(ui.take(), (Journal{"A:enter", "A:down", "A:exit", "B:enter", "A:up", "B:exit"}));
}

TEST(PointerEvents, TwoFingersAreIndependent) {
    test::UiScene ui;
    SceneObject& a = ui.graphic("A", {-300, 0}, {200, 200});
    SceneObject& b = ui.graphic("B", {300, 0}, {200, 200});
    ui.record(a);
    ui.record(b);
    ui.fingers->fingerDown(0, ui.screenOf(a));
    ui.fingers->fingerDown(1, ui.screenOf(b));
    ui.frame();
    ui.fingers->fingerDown(2, ui.screenOf(a));  // a second finger on A
    ui.fingers->fingerUp(1);
    ui.frame();
    ui.fingers->fingerUp(0);
    ui.fingers->fingerUp(2);
    ui.frame();
    EXPECT_EQ(ui.take(), (Journal{"A:enter", "A:down", "B:enter", "B:down",  // frame 1
                                  "B:up", "B:click", "B:exit", "A:enter", "A:down",  // frame 2
                                  "A:up", "A:click", "A:exit", "A:up", "A:click", "A:exit"}));
}

TEST(PointerEvents, DragPastThresholdToAnotherTargetTakesTheClick) {
    test::UiScene ui;
    SceneObject& list = ui.graphic("List", {0, 0}, {800, 400});
    SceneObject& item = ui.graphic("Item", {0, 0}, {200, 200}, &list);
    ui.record<test::PointerRecorder>(list);  // handles drag (and everything else)
    auto& button = item.addComponent<Button>();
    int clicks = 0;
    button.addClickAction([&] { ++clicks; });
    const Vec2 start = ui.screenOf(item);

    ui.fingers->fingerDown(0, start);
    ui.frame();
    ui.fingers->fingerMove(0, start + Vec2{5, 0});  // within the threshold: no drag yet
    ui.frame();
    EXPECT_EQ(ui.take(), (Journal{"List:enter"}));
    ui.fingers->fingerMove(0, start + Vec2{30, 0});
    ui.frame();
    ui.fingers->fingerUp(0);
    ui.frame();
    // The button is the press target; the list (nearest drag handler) drags.
    EXPECT_EQ(ui.take(), (Journal{"List:beginDrag", "List:drag", "List:endDrag", "List:exit"}));
    EXPECT_EQ(clicks, 0);

    ui.tap(start);
    EXPECT_EQ(clicks, 1);
}

TEST(PointerEvents, TargetDeactivatedOrDestroyedWhilePressedGetsNothingMore) {
    for (bool destroy : {false, true}) {
        test::UiScene ui;
        SceneObject& a = ui.graphic("A", {0, 0}, {200, 200});
        ui.record(a);
        ui.fingers->fingerDown(0, ui.screenOf(a));
        ui.frame();
        if (destroy) ui.world.destroy(a);
        else a.setActive(false);
        ui.frame();
        if (!destroy) a.setActive(true);  // back before the finger lifts: still no click
        ui.fingers->fingerUp(0);
        ui.frame();
        // Hover is not part of the press: back under the finger, A is entered again.
        const Journal expected = destroy ? Journal{"A:enter", "A:down"}
                                         : Journal{"A:enter", "A:down", "A:enter", "A:exit"};
        EXPECT_EQ(ui.take(), expected) << (destroy ? "destroyed" : "deactivated");
    }
}

TEST(PointerEvents, CancelledTouchAndDisabledSystemNeverClick) {
    test::UiScene ui;
    SceneObject& a = ui.graphic("A", {0, 0}, {200, 200});
    ui.record(a);
    ui.fingers->fingerDown(0, ui.screenOf(a));
    ui.frame();
    ui.fingers->fingerCancel(0);
    ui.frame();
    EXPECT_EQ(ui.take(), (Journal{"A:enter", "A:down", "A:up", "A:exit"}));

    ui.fingers->fingerDown(0, ui.screenOf(a));
    ui.frame();
    ui.events->setEnabled(false);
    ui.fingers->fingerUp(0);
    ui.frame();
    EXPECT_EQ(ui.take(), (Journal{"A:enter", "A:down", "A:up", "A:exit"}));
}

TEST(Buttons, ClickOnlyWhileInteractableCodeInvocationAlways) {
    test::UiScene ui;
    SceneObject& o = ui.graphic("Button", {0, 0}, {200, 200});
    auto& button = o.addComponent<Button>();
    Journal calls;
    button.addClickAction([&] { calls.push_back("first"); });
    const auto second = button.addClickAction([&] { calls.push_back("second"); });

    ui.tap(ui.screenOf(o));
    EXPECT_EQ(calls, (Journal{"first", "second"}));

    button.interactable = false;
    ui.tap(ui.screenOf(o));
    EXPECT_EQ(calls.size(), 2u);
    button.invokeClick();
    EXPECT_EQ(calls.size(), 4u);

    button.interactable = true;
    button.removeClickAction(second);
    calls.clear();
    ui.tap(ui.screenOf(o));
    EXPECT_EQ(calls, (Journal{"first"}));
    button.removeAllClickActions();
    ui.tap(ui.screenOf(o));
    EXPECT_EQ(calls.size(), 1u);
}

TEST(Buttons, PressTransitionTintsWhilePressed) {
    test::UiScene ui;
    SceneObject& o = ui.graphic("Button", {0, 0}, {200, 200});
    auto& button = o.addComponent<Button>();
    auto* graphic = o.component<Graphic>();
    ui.fingers->fingerDown(0, ui.screenOf(o));
    ui.frame();
    EXPECT_EQ(graphic->drawColor(), button.pressedTint);
    ui.fingers->fingerUp(0);
    ui.frame();
    EXPECT_EQ(graphic->drawColor(), Color::white());

    button.pressTransition = false;
    ui.fingers->fingerDown(0, ui.screenOf(o));
    ui.frame();
    EXPECT_EQ(graphic->drawColor(), Color::white());
}

TEST(Buttons, ActionThatDestroysTheButtonIsSafe) {
    test::UiScene ui;
    SceneObject& o = ui.graphic("Button", {0, 0}, {200, 200});
    auto& button = o.addComponent<Button>();
    int later = 0;
    button.addClickAction([&] { ui.world.destroyImmediate(o); });
    button.addClickAction([&] { ++later; });
    ui.tap(ui.screenOf(o));
    EXPECT_EQ(later, 1);  // the snapshot of actions still runs
    ui.frame();
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST(PointerEvents, HitsFollowTheCanvasCameraOnAnotherScreenSize) {
    test::UiScene ui;
    ui.world.setScreenSize({960, 720});  // other aspect than the 1920x1080 reference
    SceneObject& cameraObject = ui.world.createObject("Camera");
    cameraObject.transform().setPosition({3, 1, -10});
    auto& camera = cameraObject.addComponent<Camera>();
    ui.canvasObject->addComponent<CanvasScaler>();
    ui.canvasObject->component<Canvas>()->camera = camera;
    ui.frame();  // the canvas refits at frame start
    SceneObject& corner = ui.graphic("Corner", {-700, -300}, {200, 200});
    ui.record(corner);

    // A canvas point maps onto the screen through the scaler and the camera.
    const float scale = 960.0f / 1920;  // matching width
    const Vec2 expected{480 + -700 * scale, 360 + -300 * scale};
    const Vec2 screen = ui.screenOf(corner);
    EXPECT_NEAR(screen.x, expected.x, 0.01);
    EXPECT_NEAR(screen.y, expected.y, 0.01);
    ui.tap(screen + Vec2{40, 40});  // 80 canvas units from the centre: inside
    ui.tap(screen + Vec2{60, 0});   // 120 canvas units: outside
    EXPECT_EQ(ui.take(), (std::vector<std::string>{"Corner:enter", "Corner:down", "Corner:up", "Corner:click",
                                                   "Corner:exit"}));
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Switches pointer events off from inside a handler, as a modal that takes
// over input would.
struct SwitchesEventsOff : Component, PointerDownHandler, PointerClickHandler {
    bool onDown = false;
    void onPointerDown(const PointerEvent&) override {
        if (onDown) world().system<EventSystem>()->setEnabled(false);
    }
    void onPointerClick(const PointerEvent&) override {
        if (!onDown) world().system<EventSystem>()->setEnabled(false);
    }
};

// The dispatch loop holds the finger it is delivering for; switching events
// off from a handler releases every finger only once the loop is done with
// them, and nothing more is delivered meanwhile (no click, no other finger).
TEST(PointerEvents, AHandlerThatSwitchesEventsOffEndsTheDispatchSafely) {
    struct Case {
        const char* what;
        bool onDown;
        Journal expected;
    };
    const std::vector<Case> cases = {
        {"on down", true, {"B:enter", "B:down", "A:enter", "A:down", "B:up", "B:exit", "A:up", "A:exit"}},
        {"on click", false, {"B:enter", "B:down", "A:enter", "A:down", "A:up", "A:click", "A:exit", "B:up", "B:exit"}},
    };
    for (const Case& c : cases) {
        test::UiScene ui;
        SceneObject& a = ui.graphic("A", {-300, 0}, {200, 200});
        SceneObject& b = ui.graphic("B", {300, 0}, {200, 200});
        ui.record(a);
        ui.record(b);
        a.addComponent<SwitchesEventsOff>().onDown = c.onDown;

        ui.fingers->fingerDown(1, ui.screenOf(b));
        ui.frame();
        ui.fingers->fingerDown(0, ui.screenOf(a));
        ui.frame();
        ui.fingers->fingerUp(0);
        ui.frame();
        EXPECT_FALSE(ui.events->enabled()) << c.what;
        EXPECT_EQ(ui.take(), c.expected) << c.what << ": the held finger on B is cancelled, so B gets no click";

        ui.fingers->fingerUp(1);
        ui.frame();  // lifted while events are off: nothing
        ui.events->setEnabled(true);
        a.component<SwitchesEventsOff>()->setEnabled(false);
        ui.tap(ui.screenOf(a));
        EXPECT_EQ(ui.take(), (Journal{"A:enter", "A:down", "A:up", "A:click", "A:exit"})) << c.what << ": works again";
    }
}

}  // namespace
}  // namespace eng
