/*
 * Covers how ParticleManager copies effect templates into the scene, moves, stops and finally
 * drops the copies. The fixture builds a small world by hand: templates are children of the
 * manager object, while effects are played under a stage, a guide inside it, or objects a test
 * adds. The tests add their templates, call Init, then step frames in which the manager updates
 * before gameplay and the engine. That order matters throughout, because stopping merely marks a
 * copy and the next manager update removes it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/particles/particle_world.h"
#include "game/effects/particle_manager.h"
#include "game/framework/loaded_world.h"

namespace {

using rv::EParticleType;
using rv::ParticleController;
using rv::ParticleManager;
using rv::TouchControlData;
using rv::TouchStatus;

// Seconds per frame; the frame counts in the tests below are derived from it.
constexpr float kFrame = 0.02f;

// Sets an authored field by its declared name, as the content loader does.
template <class V>
void setField(eng::Component& component, std::string_view name, V value) {
    // The address is untyped, so V has to be exactly the declared type of the field. A failed
    // lookup returns from this helper alone, and the test goes on with the failure recorded.
    const eng::FieldInfo* field = component.type().fields.find(name);
    ASSERT_NE(field, nullptr) << name;
    *static_cast<V*>(field->address(component)) = value;
}

eng::ParticleSystemDesc oneShot(float duration, float lifetime) {
    eng::ParticleSystemDesc desc;
    desc.duration = duration;
    desc.emissionRate = 10;
    desc.lifetime = lifetime;
    // Keeps the template silent, so a playing copy shows that Play started it.
    desc.playOnActivate = false;
    return desc;
}

// Emission restarts after every second, so the system does not end by itself and leaves only
// through Stop or the death of its object.
eng::ParticleSystemDesc looping() {
    eng::ParticleSystemDesc desc = oneShot(1, 0.5f);
    desc.loop = true;
    return desc;
}

// A list with a single finger at a screen position. The status tells a new press, Start, from one
// that is held, Down.
std::vector<TouchControlData> touchAt(eng::Vec2 screen, TouchStatus status) {
    TouchControlData touch;
    touch._id = 0;
    touch._status = status;
    touch._position = eng::Vec3(screen, 0);
    return {touch};
}

class ParticleManagerTest : public ::testing::Test {
protected:
    ParticleManagerTest() : scope(world) {
        world.addSystem<eng::ParticleWorldSystem>();
        managerObject = &world.createObject("ParticleManager");
        manager = &managerObject->addComponent<ParticleManager>();
        stage = &world.createObject("Stage");
        stage->transform().makeRect();
        // Away from the origin on purpose, so that screen and stage coordinates differ: a touch at
        // (300, 200) is (200, 150) within the stage.
        stage->transform().setPosition({100, 50, 0});
        guide = &world.createObject("Bexo", stage);
    }

    // Creates a template under the manager object, named after its type. The tests do this before
    // Init. The two private settings are written by field name, as they have no setter used here.
    ParticleController& addTemplate(EParticleType type, eng::ParticleSystemDesc desc, bool dragable = false) {
        eng::SceneObject& templ = world.createObject(std::string(rv::ParticleTypeName(type)), managerObject);
        templ.addComponent<eng::ParticleSystem>().setDescription(std::move(desc));
        auto& controller = templ.addComponent<ParticleController>();
        setField(controller, "_particleType", type);
        setField(controller, "_isDragable", dragable);
        return controller;
    }

    // One frame as the entry component runs it: the manager's update, then
    // the gameplay that plays effects, then the rest of the engine's frame.
    void frame(const std::function<void()>& gameplay = {}) {
        manager->OnUpdate();
        // An empty function means a frame in which nothing is played.
        if (gameplay) gameplay();
        world.runFrame(kFrame);
    }

    std::size_t live() const { return manager->ActivateList().size(); }
    // Copies are indexed in the order they were played. The reference is good until a frame
    // removes that copy.
    ParticleController& copy(std::size_t index) const { return *manager->ActivateList()[index].get(); }

    // Declared before scope, which is built from it, so the world is also destroyed after it.
    eng::World world;
    rv::LoadedWorld::Scope scope;
    eng::SceneObject* managerObject = nullptr;
    ParticleManager* manager = nullptr;
    eng::SceneObject* stage = nullptr;
    eng::SceneObject* guide = nullptr;
};

// The 30 frames cover 0.6 s, well below the 1 s of emission and 2 s of particle life, so no copy
// ends on its own and the count equals the number of spawns. A plain effect reacts to the press
// alone and gives 1, a draggable one also to each held frame and gives 30.
TEST_F(ParticleManagerTest, HeldTouchSpawnsPlainEffectOnceAndDraggableEveryFrame) {
    addTemplate(EParticleType::FX_Digg, oneShot(1, 2), false);
    addTemplate(EParticleType::FX_CleanBubble, oneShot(1, 2), true);
    manager->Init();
    struct Case {
        EParticleType type;
        std::size_t copies;
    };
    for (Case c : {Case{EParticleType::FX_Digg, 1}, Case{EParticleType::FX_CleanBubble, 30}}) {
        for (int i = 0; i < 30; ++i) {
            auto touches = touchAt({300, 200}, i == 0 ? TouchStatus::Start : TouchStatus::Down);
            frame([&] { manager->Play(touches, c.type, stage); });
        }
        EXPECT_EQ(live(), c.copies) << rv::ParticleTypeName(c.type);
        ParticleController& first = copy(0);
        EXPECT_EQ(&first.object().parent()->transform(), &stage->transform());
        EXPECT_EQ(first.transform().localPosition(), (eng::Vec3{200, 150, 0})) << "the touch in the stage's space";
        EXPECT_FALSE(first.object().component<eng::ParticleSystem>()->desc.playOnActivate);
        EXPECT_TRUE(first.object().component<eng::ParticleSystem>()->isPlaying());
        manager->Stop(c.type);
        // Stop has only marked the copies; the manager update at the start of this frame takes
        // them off the list, leaving it empty for the next case.
        frame();
        EXPECT_EQ(live(), 0u);
    }
}

// Playing a looping type again while its copy lives reuses that copy, whatever parent is passed.
// The new position applies but the parent stays the guide.
TEST_F(ParticleManagerTest, LoopingEffectRunsAsOneCopyThatIsMoved) {
    addTemplate(EParticleType::FX_Dizzy, looping());
    manager->Init();
    eng::SceneObject& other = world.createObject("Other", stage);
    frame([&] { manager->Play(eng::Vec3{10, 10, 0}, EParticleType::FX_Dizzy, guide); });
    frame([&] { manager->Play(eng::Vec3{40, 60, 0}, EParticleType::FX_Dizzy, &other); });
    ASSERT_EQ(live(), 1u);
    EXPECT_EQ(copy(0).object().parent(), guide) << "moved, not re-parented";
    EXPECT_EQ(copy(0).transform().position(), (eng::Vec3{40, 60, 0}));

    auto touches = touchAt({300, 200}, TouchStatus::Start);
    frame([&] { manager->Play(touches, EParticleType::FX_Dizzy, stage); });
    ASSERT_EQ(live(), 1u);
    // Still under the guide, which sits at the stage's origin, so the touch gives the same (200,
    // 150) as it would directly under the stage.
    EXPECT_EQ(copy(0).transform().localPosition(), (eng::Vec3{200, 150, 0}));
    EXPECT_EQ(guide->childCount(), 1u);
}

// The copies are listed as 0 for the dizzy effect and 1 for the star, both under the guide, and 2
// for the star under the piece.
TEST_F(ParticleManagerTest, StopWithParentStopsOnlyTheCopiesDirectlyUnderIt) {
    addTemplate(EParticleType::FX_Dizzy, looping());
    addTemplate(EParticleType::FX_ShineStar, oneShot(1, 2));
    manager->Init();
    eng::SceneObject& piece = world.createObject("Piece", stage);
    frame([&] {
        manager->Play(eng::Vec3{}, EParticleType::FX_Dizzy, guide);
        manager->Play(eng::Vec3{}, EParticleType::FX_ShineStar, guide);
        manager->Play(eng::Vec3{}, EParticleType::FX_ShineStar, &piece);
    });
    ASSERT_EQ(live(), 3u);

    manager->Stop(EParticleType::FX_Dizzy, stage);  // the guide's grandparent: not its parent
    manager->Stop(EParticleType::FX_ShineStar, &piece);
    // Neither the stage, a more distant ancestor, nor the piece, the parent of another copy of the
    // same type, may stop what hangs on the guide.
    EXPECT_FALSE(copy(0).NeedDestroy());
    EXPECT_FALSE(copy(1).NeedDestroy());
    EXPECT_TRUE(copy(2).NeedDestroy());
    // Taken before the frame, since the copy itself may no longer be used afterwards; the
    // reference turns empty when the object is destroyed.
    eng::Ref<eng::SceneObject> stopped = copy(2).object();
    frame();
    EXPECT_EQ(live(), 2u);
    EXPECT_FALSE(stopped) << "a stopped copy is destroyed with its particles";

    manager->Stop(EParticleType::FX_Dizzy, guide);
    // Without a parent the type is stopped wherever its copies are.
    manager->Stop(EParticleType::FX_ShineStar);
    frame();
    EXPECT_EQ(live(), 0u);
    manager->Stop(EParticleType::FX_Confetti);  // nothing live: nothing happens
}

// The engine finishes the system in the later part of a frame, after the manager has already
// looked at it. The copy is therefore still listed at the end of that frame and goes in the next
// update.
TEST_F(ParticleManagerTest, FinishedOneShotLeavesTheListOneFrameAfterItEnds) {
    addTemplate(EParticleType::FX_Confetti, oneShot(0.1f, 0.1f));
    manager->Init();
    frame([&] { manager->Play(eng::Vec3{}, EParticleType::FX_Confetti, stage); });
    ASSERT_EQ(live(), 1u);
    eng::Ref<eng::ParticleSystem> system = copy(0).object().component<eng::ParticleSystem>();
    int frames = 1;
    // The limit of 100 keeps a system that never ends from hanging the test.
    while (system->isPlaying() && frames < 100) {
        frame();
        ++frames;
        ASSERT_EQ(live(), 1u) << "still listed on the frame it finished";
    }
    EXPECT_LT(frames, 100);
    // 0.1 s of emission plus 0.1 s of particle life make 0.2 s, which is 10 frames of 0.02 s;
    // ending earlier would cut off live particles.
    EXPECT_GE(frames, 10);
    frame();
    EXPECT_EQ(live(), 0u);
    EXPECT_FALSE(system);
}

// Destroying the parent takes the copy with it without any call to Stop. The manager has to notice
// the dead entry and drop it, or the looping effect would count as running and the later Play
// would create nothing.
TEST_F(ParticleManagerTest, CopyDyingWithItsParentLeavesTheList) {
    addTemplate(EParticleType::FX_ShineFlash, looping());
    manager->Init();
    eng::SceneObject& exhibit = world.createObject("Exhibit", stage);
    frame([&] { manager->Play(eng::Vec3{}, EParticleType::FX_ShineFlash, &exhibit); });
    ASSERT_EQ(live(), 1u);
    world.destroy(exhibit);
    frame();
    EXPECT_EQ(live(), 0u);
    frame([&] { manager->Play(eng::Vec3{}, EParticleType::FX_ShineFlash, stage); });
    EXPECT_EQ(live(), 1u) << "a new copy, since the looping one is gone";
}

// Positions are given in world space and scale is set locally. With the stage at (100, 50) and
// doubled, the copy needs a local position of (-35, -5) to appear at (30, 40), while its own scale
// stays 1 and it inherits the stage's size.
TEST_F(ParticleManagerTest, CopyIsPlacedAtUnitScaleAndKeepsTheTemplatesColour) {
    eng::ParticleSystemDesc desc = oneShot(1, 2);
    desc.startColor = {1, 0.8f, 0.2f, 1};
    ParticleController& templ = addTemplate(EParticleType::FX_WateDrop, desc);
    manager->Init();
    EXPECT_EQ(templ.DefaultColor(), desc.startColor);
    stage->transform().setLocalScale({2, 2, 1});
    frame([&] { manager->Play(eng::Vec3{30, 40, 0}, EParticleType::FX_WateDrop, guide); });
    ASSERT_EQ(live(), 1u);
    ParticleController& made = copy(0);
    EXPECT_EQ(made.transform().position(), (eng::Vec3{30, 40, 0}));
    EXPECT_EQ(made.transform().localScale(), (eng::Vec3{1, 1, 1}));
    EXPECT_EQ(made.DefaultColor(), desc.startColor);
    // Recolours the copy to show that it has its own description and does not share the
    // template's.
    made.SetColor(eng::Color::black());
    EXPECT_EQ(made.Color(), eng::Color::black());
    EXPECT_EQ(templ.Color(), desc.startColor) << "the template is only read";
    EXPECT_FALSE(templ.object().component<eng::ParticleSystem>()->isPlaying());
}

// Each call lacks one thing it needs: a parent, a template for its type, or a touch. The rest of
// its arguments are valid, so that lack alone must stop it.
TEST_F(ParticleManagerTest, PlayWithoutParentTemplateOrTouchDoesNothing) {
    addTemplate(EParticleType::FX_Digg, oneShot(1, 2));
    manager->Init();
    // Counted after Init, so the comparison at the end also catches an object that was created but
    // never listed.
    std::size_t objects = world.objectCount();
    auto touches = touchAt({0, 0}, TouchStatus::Start);
    frame([&] {
        manager->Play(eng::Vec3{}, EParticleType::FX_Digg, nullptr);
        manager->Play(eng::Vec3{}, EParticleType::FX_Smok, stage);
        manager->Play(eng::Vec3{}, EParticleType::Unknown, stage);
        manager->Play(touches, EParticleType::FX_Digg, nullptr);
        manager->Play(std::span<const TouchControlData>{}, EParticleType::FX_Digg, stage);
        manager->Play(touches, EParticleType::FX_Smok, stage);
    });
    EXPECT_EQ(live(), 0u);
    EXPECT_EQ(world.objectCount(), objects);
}

}  // namespace
