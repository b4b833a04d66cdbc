// One frame of the Repair stage's placing step with a fragment held and
// moving: touch tracking, pointer dispatch over the stage's images, and every
// fragment (eight real ones, three decoys) updated with the frame's touches.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/headless_app.h"
#include "engine/core/canvas.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_raycaster.h"
#include "game/app/shell/touch_controller.h"
#include "game/framework/loaded_world.h"
#include "game/restoration/dragable_target.h"
#include "game/restoration/image_fragment.h"

namespace {

// The placing step as the stage runs it: one fragment carried at a time.
class PlacingStep : public eng::Component {
public:
    std::vector<rv::ImageFragment*> fragments;

protected:
    // Touches are offered in list order. Once a fragment is selected the list is emptied, so those
    // after it still update but see no touches, while those before it have already seen them. With
    // fragment 0 held, the other ten get an empty list.
    void update() override {
        rv::TouchController::Instance().UpdateTouchControl(touches_);
        for (rv::ImageFragment* f : fragments) {
            f->OnUpdate(touches_);
            if (f->IsSelected()) touches_.clear();
        }
    }

private:
    std::vector<rv::TouchControlData> touches_;
};

// Both anchors sit on the same point of the parent, so the size delta is the full size and the
// position is measured from that point. A 1920 by 1080 rectangle at (960, 540) thus exactly fills
// the screen.
eng::SceneObject& rectAt(eng::World& world, eng::SceneObject& parent, const std::string& name, eng::Vec2 centre,
                         eng::Vec2 size) {
    eng::SceneObject& o = world.createObject(name, &parent);
    eng::Transform& t = o.transform();
    t.makeRect();
    t.setAnchors({0, 0}, {0, 0});
    t.setSizeDelta(size);
    t.setAnchoredPosition(centre);
    return o;
}

void BM_Level_RepairDragFrame(benchmark::State& state) {
    eng::log::setMinimumLevel(eng::LogLevel::Warning);
    eng::HeadlessApp app;
    eng::World& world = app.world();
    rv::LoadedWorld::Scope scope(world);
    rv::TouchController::Instance().Reset();
    world.addSystem<eng::EventSystem>();
    eng::SceneObject& canvas = world.createObject("Canvas");
    canvas.addComponent<eng::Canvas>();
    canvas.addComponent<eng::PointerRaycaster>();
    eng::SceneObject& screen = rectAt(world, canvas, "GameScreen", {960, 540}, {1920, 1080});
    // The backdrop lies under the whole screen, so it is kept out of pointer hits, as is the
    // outline below.
    rectAt(world, screen, "Backdrop", {960, 540}, {1920, 1080}).addComponent<eng::Image>().raycastTarget = false;
    eng::SceneObject& outline = rectAt(world, screen, "Outline", {1300, 540}, {700, 700});
    outline.addComponent<eng::Image>().raycastTarget = false;
    auto& step = world.createObject("Stage").addComponent<PlacingStep>();
    for (int i = 0; i < 11; ++i) {
        eng::SceneObject& fragmentObject =
            rectAt(world, screen, "Fragment" + std::to_string(i), {150.0f + 60 * (i % 2), 100.0f + 90 * i}, {160, 160});
        fragmentObject.addComponent<eng::Image>();
        auto& fragment = fragmentObject.addComponent<rv::ImageFragment>();
        fragment._localScale = {1.2f, 1.2f};
        // Fragments 0 to 7 get a place in the outline, four to a row: number 5 goes to x 90 + 170
        // = 260, y 250 + 200 = 450. Fragments 8 to 10 keep no target and serve as decoys.
        if (i < 8) {
            auto& place = rectAt(world, outline, "Place" + std::to_string(i), {90.0f + 170 * (i % 4), 250.0f + 200 * (i / 4)},
                                 {160, 160}).addComponent<rv::DragableTarget>();
            fragment._target = place;
        }
        // Scale and target are set before this call, so that it finds them in place.
        fragment.Init();
        step.fragments.push_back(&fragment);
    }
    app.runFrame();
    // This is the centre of fragment 0. Fragment 1, centred at (210, 190), begins at y 110, so the
    // finger misses it.
    const eng::Vec2 start{150, 100};
    app.input().fingerDown(0, start);
    app.runFrames(2);
    // Without a held fragment the loop would time an idle stage, so the run is reported as an
    // error; the same check follows the loop.
    if (!step.fragments.front()->IsSelected()) return state.SkipWithError("the fragment was not picked up");

    float x = start.x;
    for (auto _ : state) {
        // The finger moves 7 units a frame from 150 until it passes 1800, at 1802, then jumps back
        // without lifting, so the drag never ends however many iterations run.
        x = x > 1800 ? start.x : x + 7;
        app.input().fingerMove(0, {x, 540});
        app.runFrame();
    }
    if (!step.fragments.front()->IsSelected()) state.SkipWithError("the fragment was dropped");
}
BENCHMARK(BM_Level_RepairDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
