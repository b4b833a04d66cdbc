#pragma once
// A headless app with a hit-testable canvas and helpers to place graphics
// and script fingers, shared by the UI tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/app/headless_app.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/core/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/pointer_raycaster.h"
#include "engine/ui/screen_point.h"

namespace eng::test {

// Writes "<object>:<event>" into a shared journal for hover and tap events.
class TapRecorder : public Component,
                    public PointerEnterHandler,
                    public PointerExitHandler,
                    public PointerDownHandler,
                    public PointerUpHandler,
                    public PointerClickHandler {
public:
    static constexpr std::string_view typeName = "TapRecorder";
    std::vector<std::string>* journal = nullptr;

    void onPointerEnter(const PointerEvent&) override { note("enter"); }
    void onPointerExit(const PointerEvent&) override { note("exit"); }
    void onPointerDown(const PointerEvent&) override { note("down"); }
    void onPointerUp(const PointerEvent&) override { note("up"); }
    void onPointerClick(const PointerEvent&) override { note("click"); }

protected:
    void note(const char* what) {
        if (journal) journal->push_back(object().name() + ":" + what);
    }
};

// The same, plus the drag events.
class PointerRecorder : public TapRecorder, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    static constexpr std::string_view typeName = "PointerRecorder";
    void onBeginDrag(const PointerEvent&) override { note("beginDrag"); }
    void onDrag(const PointerEvent&) override { note("drag"); }
    void onEndDrag(const PointerEvent&) override { note("endDrag"); }
};

class UiScene {
public:
    UiScene() : world(app.world()), fingers(&app.input()) {
        events = &world.addSystem<EventSystem>();
        // A root canvas without camera fills the screen in pixel units.
        canvasObject = &world.createObject("Canvas");
        canvasObject->addComponent<Canvas>();
        canvasObject->addComponent<PointerRaycaster>();
    }

    // A graphic of `size` centred at canvas point `centre` (from the canvas
    // centre), last child of `parent` (default: the canvas).
    SceneObject& graphic(const std::string& name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject& o = world.createObject(name, parent ? parent : canvasObject);
        o.transform().makeRect();
        o.transform().setSizeDelta(size);
        o.transform().setPosition(canvasObject->transform().transformPoint(Vec3(centre)));
        o.addComponent<Graphic>();
        return o;
    }

    template <class Recorder = TapRecorder>
    Recorder& record(SceneObject& o) {
        auto& r = o.addComponent<Recorder>();
        r.journal = &journal;
        return r;
    }

    // Screen pixel of a canvas point.
    Vec2 screenOf(Vec2 canvasPoint) const {
        return canvasWorldToScreen(*canvasObject, canvasObject->transform().transformPoint(Vec3(canvasPoint)));
    }
    Vec2 screenOf(const SceneObject& o) const { return canvasWorldToScreen(o, o.transform().position()); }

    void frame(int count = 1) { app.runFrames(count); }
    // Press, hold for a frame, release over the same point.
    void tap(Vec2 screen, int finger = 0) {
        fingers->fingerDown(finger, screen);
        frame();
        fingers->fingerUp(finger);
        frame();
    }
    std::vector<std::string> take() { return std::exchange(journal, {}); }

    HeadlessApp app;  // 1/60 s frames, 1920 x 1080
    World& world;
    ScriptedInput* fingers = nullptr;
    EventSystem* events = nullptr;
    SceneObject* canvasObject = nullptr;
    std::vector<std::string> journal;
};

}  // namespace eng::test
