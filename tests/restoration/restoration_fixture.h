#pragma once
// A pixel-unit canvas (no camera: one canvas unit is one screen pixel, origin
// bottom-left) with hit-testing, a full-screen "GameScreen" rectangle, and
// the touch tracker reset for this world.
#include <string>

#include "engine/core/canvas.h"
#include "engine/core/scene_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_raycaster.h"
#include "game/app/shell/touch_controller.h"
#include "game/framework/loaded_world.h"
#include "tests/support/scenario.h"

namespace rv::test {

class StageCanvas {
public:
    StageCanvas() : scope_(s.world()) {
        TouchController::Instance().Reset();
        s.world().addSystem<eng::EventSystem>();
        canvas = &s.world().createObject("Canvas");
        canvas->addComponent<eng::Canvas>();
        canvas->addComponent<eng::PointerRaycaster>();
        gameScreen = &rect("GameScreen", {960, 540}, {1920, 1080});
        s.runFrames(1);  // the canvas takes the screen's size
    }

    // A rectangle of `size` centred on pixel `centre`.
    eng::SceneObject& rect(const std::string& name, eng::Vec2 centre, eng::Vec2 size, eng::SceneObject* parent = nullptr) {
        eng::SceneObject& o = s.world().createObject(name, parent ? parent : canvas);
        eng::Transform& t = o.transform();
        t.makeRect();
        t.setAnchors({0, 0}, {0, 0});
        t.setPivot({0.5f, 0.5f});
        t.setSizeDelta(size);
        t.setAnchoredPosition(centre);
        return o;
    }

    eng::test::Scenario s;
    eng::SceneObject* canvas = nullptr;
    eng::SceneObject* gameScreen = nullptr;

private:
    LoadedWorld::Scope scope_;
};

}  // namespace rv::test
